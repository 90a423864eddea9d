/*
 * Reads IPv4 and IPv6 addresses from URL host text and writes them back in their normal form.
 * ends_in_number tells whether a domain has to be an IPv4 address, and parse_ipv4 then accepts or
 * refuses it. IPv4 addresses travel as one 32-bit number, IPv6 ones as eight 16-bit pieces. The
 * parsers return nothing on malformed input, and no state is kept between calls.
 */
#include "url/ip_address.hpp"

#include <vector>

namespace vanto::url {
namespace {

// Values beyond 32 bits all fail the same range checks, so a number saturates there.
constexpr std::uint64_t TOO_BIG = std::uint64_t{1} << 32;

// Gives -1 for a character outside the radix, such as '8' in octal or 'a' in decimal.
int digit_value(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < radix ? v : -1;
}

// One IPv4 part: decimal, octal after a leading "0", or hex after "0x"; nothing when it is
// empty or holds a digit outside its radix. "0x" alone is zero.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : input) {
    int d = digit_value(c, radix);
    if (d < 0) return std::nullopt;
    value = value * radix + d;
    // Capping after each digit keeps the 64-bit product from overflowing, however long the input
    // is.
    if (value > TOO_BIG) value = TOO_BIG;
  }
  return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One trailing dot is ignored. A last label such as "09" counts although it is not valid octal, so
// that parse_ipv4 refuses it and it does not pass as a domain.
bool ends_in_number(std::string_view domain) {
  if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
  std::size_t dot = domain.rfind('.');
  std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (last.empty()) return false;
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && is_digit(c);
  return all_digits || parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  std::uint64_t numbers[4];
  std::size_t count = 0;
  // A lone "." is left as it is and fails below as an empty part.
  if (input.size() > 1 && input.back() == '.') input.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    std::size_t dot = input.find('.', start);
    std::string_view part = input.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Checked before storing, so a fifth part cannot run past the array.
    if (count == 4) return std::nullopt;
    std::optional<std::uint64_t> number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  for (std::size_t i = 0; i + 1 < count; ++i)
    if (numbers[i] > 255) return std::nullopt;
  std::uint64_t last = numbers[count - 1];
  // The last part fills all the bytes the others leave: below 2^32 when alone, below 256 as the
  // fourth. In "192.168.257" the 257 spans two bytes, giving 192.168.1.1.
  if (last >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;
  std::uint64_t address = last;
  for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift) out += '.';
  }
  return out;
}

// Pieces are stored from the left as they are read. compress remembers the index just after a
// "::", or -1, and the pieces behind it are moved to the right end at the close.
std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  int piece_index = 0;
  int compress = -1;
  std::size_t p = 0;
  const std::size_t n = input.size();
  auto at = [&](std::size_t i) { return i < n ? input[i] : '\0'; };
  auto eof = [&] { return p >= n; };

  if (at(p) == ':' && !eof()) {
    if (at(p + 1) != ':' || p + 1 >= n) return std::nullopt;
    p += 2;
    // The "::" takes up one piece itself, so it stands for at least one zero.
    compress = ++piece_index;
  }
  while (!eof()) {
    if (piece_index == 8) return std::nullopt;
    if (input[p] == ':') {
      // A second "::" would leave the number of zeros in each ambiguous.
      if (compress >= 0) return std::nullopt;
      ++p;
      compress = ++piece_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && !eof() && digit_value(input[p], 16) >= 0) {
      value = value * 16 + digit_value(input[p], 16);
      ++p;
      ++length;
    }
    if (!eof() && input[p] == '.') {
      // The last 32 bits in dotted decimal.
      if (length == 0) return std::nullopt;
      // The digits were read as hex, so step back and read them again as decimal.
      p -= length;
      // The dotted form needs two pieces, so it can start at index 6 at the latest.
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (!eof()) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (input[p] == '.' && numbers_seen < 4)
            ++p;
          else
            return std::nullopt;
        }
        if (eof() || !is_digit(input[p])) return std::nullopt;
        while (!eof() && is_digit(input[p])) {
          int number = input[p] - '0';
          // -1 means no digit yet. A 0 followed by another digit is a leading zero, which is
          // refused here.
          if (ipv4_piece == -1)
            ipv4_piece = number;
          else if (ipv4_piece == 0)
            return std::nullopt;
          else
            ipv4_piece = ipv4_piece * 10 + number;
          if (ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two numbers share a piece: 1.2 becomes 0x0102.
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (!eof() && input[p] == ':') {
      ++p;
      // A single colon at the end is an error; in "1::" the second colon is still there for the
      // next round.
      if (eof()) return std::nullopt;
    } else if (!eof()) {
      return std::nullopt;
    }
    address[piece_index++] = static_cast<std::uint16_t>(value);
  }
  // Swaps from the last piece backwards, leaving zeros in the gap. For "::1", compress is 1 and
  // the 1 sits at index 1, so one swap takes it to index 7.
  if (compress >= 0) {
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

// Writes lowercase hex without leading zeros and shortens one run of zeros to "::". longest starts
// at 1, so a single zero piece is never shortened.
std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of two or more zero pieces.
  int compress = -1, longest = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int start = i;
    while (i < 8 && address[i] == 0) ++i;
    // The strict comparison lets the first of two equal runs win.
    if (i - start > longest) {
      compress = start;
      longest = i - start;
    }
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // After an earlier piece one colon is already written, so only the second is added.
      out += i == 0 ? "::" : ":";
      // The loop's own increment skips the run's remaining piece.
      i += longest - 1;
      continue;
    }
    unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      unsigned digit = (piece >> shift) & 0xF;
      // The last digit is always written, so a zero piece gives "0" and 0x00a0 gives "a0".
      if (digit || started || shift == 0) {
        out += HEX[digit];
        started = true;
      }
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace vanto::url
