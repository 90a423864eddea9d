#pragma once

// The IP address forms of a URL host: IPv4 in all its number forms (decimal, octal and hex
// parts, one to four of them) and IPv6 with compression and an embedded IPv4 tail.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto::url {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Whether an ASCII domain's last label (a trailing dot aside) is a number, which makes the
// domain an IPv4 address or nothing.
bool ends_in_number(std::string_view domain);

// The address written as `input` ("127.0.0.1", "0x7f.1", "2130706433", ...); nothing when a
// part is not a number or a value is out of range.
std::optional<std::uint32_t> parse_ipv4(std::string_view input);

// Dotted decimal: "127.0.0.1".
std::string serialize_ipv4(std::uint32_t address);

// The address written as `input` without its brackets; nothing when it is malformed.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);

// Lower-case hex pieces with the longest run of two or more zero pieces compressed, no
// brackets: "2001:db8::1".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace vanto::url
