#include "url/host.hpp"

#include "url/domain_to_ascii.hpp"
#include "url/forbidden_code_points.hpp"
#include "url/ip_address.hpp"
#include "url/percent_encode.hpp"
#include "url/scalar_values.hpp"

namespace vanto::url {
namespace {

// The host of a URL that is not special: anything but the forbidden host code points,
// percent-encoded with the C0 control set.
Result<std::string, ParseError> parse_opaque_host(std::string_view input) {
  for (char c : input)
    if (is_forbidden_host_byte(c)) return Err(ParseError(ParseErrorKind::InvalidDomainCharacter));
  std::string out;
  percent_encode(input, C0_CONTROL_SET, out);
  return out;
}

}  // namespace

// Failures map to: an unclosed "[" or a malformed IPv6 address to InvalidIpv6Address, a
// domain that ends in a number but is no IPv4 address to InvalidIpv4Address, a forbidden host
// code point in an opaque host to InvalidDomainCharacter, and the domain parser's failures as
// domain_to_ascii gives them.
Result<std::string, ParseError> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']')
      return Err(ParseError(ParseErrorKind::InvalidIpv6Address));
    std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return Err(ParseError(ParseErrorKind::InvalidIpv6Address));
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (is_opaque) return parse_opaque_host(input);
  if (input.empty()) return Err(ParseError(ParseErrorKind::EmptyHost));

  // Percent-decoded bytes that are not UTF-8 become U+FFFD, on which the domain parser fails.
  std::string decoded, repaired;
  if (input.find('%') != std::string_view::npos) {
    decoded = percent_decode(input);
    input = decoded;
  }
  Result<std::string, ParseError> ascii = domain_to_ascii(scalar_values(input, repaired));
  if (!ascii) return ascii;
  if (!ends_in_number(*ascii)) return ascii;
  std::optional<std::uint32_t> ipv4 = parse_ipv4(*ascii);
  if (!ipv4) return Err(ParseError(ParseErrorKind::InvalidIpv4Address));
  return serialize_ipv4(*ipv4);
}

}  // namespace vanto::url
