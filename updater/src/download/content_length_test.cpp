#include "download/content_length.hpp"

#include <gtest/gtest.h>

namespace vanto_updater {
namespace {

TEST(ContentLength, OnlyAPlainUnsigned64BitNumberCounts) {
  struct Case {
    std::optional<std::string_view> header;
    std::optional<std::uint64_t> length;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"42", 42},
      {"+42", 42},
      {"0", 0},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615u},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"++1", std::nullopt},
      {"1 2", std::nullopt},
      {"4\xff", std::nullopt},
      {"4\t", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_content_length(c.header), c.length) << (c.header ? *c.header : "(none)");
}

}  // namespace
}  // namespace vanto_updater
