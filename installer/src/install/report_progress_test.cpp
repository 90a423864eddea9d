#include "install/report_progress.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace install {
namespace {

// Every call publishes, the final empty read included; the announced total is passed on as
// received, even when the running total passes it, and the version is copied each time.
TEST(ReportProgress, PublishesTheRunningTotalAfterEveryRead) {
  std::vector<Phase> published;
  const PhaseReporter record = [&](Phase phase) { published.push_back(std::move(phase)); };
  std::string version = "2.0.0";
  std::uint64_t downloaded = 0;
  const auto callback = report_progress(downloaded, record, version);

  callback(16384, 20000);
  callback(16384, 20000);
  version = "changed";
  callback(0, std::nullopt);
  EXPECT_EQ(downloaded, 32768u);
  EXPECT_EQ(published, (std::vector<Phase>{Downloading{"2.0.0", 16384, 20000},
                                           Downloading{"2.0.0", 32768, 20000},
                                           Downloading{"changed", 32768, std::nullopt}}));
}

}  // namespace
}  // namespace install
