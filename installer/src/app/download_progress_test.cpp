/*
 * Checks the downloading bar's values at their edges. One table covers fraction, text and
 * animation together, the other the rounding of the figure alone; a failing row is named by its
 * text or its byte count.
 */
#include "app/download_progress.hpp"

#include <gtest/gtest.h>

namespace installer {
namespace {

struct Case {
  std::uint64_t downloaded;
  std::optional<std::uint64_t> total;
  float fraction;
  const char* text;
  bool animated;
};

TEST(DownloadProgress, DerivesFractionTextAndAnimation) {
  // Only the fraction is capped, not the text: 2'500'000 of 2'000'000 gives 1.0 beside "2.5 / 2.0
  // MB".
  const Case cases[] = {
      {1'234'567, 10'000'000, 1'234'567.0f / 10'000'000.0f, "1.2 / 10.0 MB", false},
      {0, std::nullopt, 0.0f, "0.0 MB", true},
      {5'000'000, std::nullopt, 0.0f, "5.0 MB", true},
      {5'000'000, 0, 0.0f, "5.0 MB", true},  // a total of 0 is drawn as none
      {2'500'000, 2'000'000, 1.0f, "2.5 / 2.0 MB", false},
      {2'000'000, 2'000'000, 1.0f, "2.0 / 2.0 MB", false},
      {0, 1, 0.0f, "0.0 / 0.0 MB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const vanto::shell::ProgressBar bar = download_progress(c.downloaded, c.total);
    EXPECT_EQ(bar.fraction, c.fraction);  // exactly: single-precision division
    EXPECT_EQ(bar.text, c.text);
    EXPECT_EQ(bar.animate, c.animated);
  }
  // A decimal literal this time, so the expected value does not come from the same division as the
  // result.
  EXPECT_EQ(download_progress(1'234'567, 10'000'000).fraction, 0.1234567f);
}

TEST(MegabyteFigure, RoundsTheDoubleQuotientToTheNearestTenthTiesToEven) {
  // 50'000 gives 0.05, whose double lies just above the half and rounds up, whereas 0.25 is exact
  // and a true tie. The last row is the largest 64-bit count.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0.0"},
      {49'999, "0.0"},
      {50'000, "0.1"},
      {150'000, "0.1"},  // 0.15 lies just below in double precision
      {250'000, "0.2"},  // an exact half: the even digit
      {350'000, "0.3"},  // 0.35 lies just below
      {999'950'000, "1000.0"},
      {12'345'678'901, "12345.7"},
      {18'446'744'073'709'551'615u, "18446744073709.6"},
  };
  for (const auto& [bytes, figure] : cases) EXPECT_EQ(megabyte_figure(bytes), figure) << bytes;
}

}  // namespace
}  // namespace installer
