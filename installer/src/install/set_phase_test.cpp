#include "install/set_phase.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace install {
namespace {

using namespace std::chrono_literals;

TEST(PhaseCell, StartsWithFindingLatestAndHandsOutCopies) {
  PhaseCell cell;
  EXPECT_EQ(cell.copy(), Phase(FindingLatest{}));
  cell.replace(Failed{"boom"});
  Phase copy = cell.copy();
  std::get<Failed>(copy).message = "changed";
  EXPECT_EQ(cell.copy(), Phase(Failed{"boom"}));
}

TEST(PhaseOrder, IsFindingDownloadingInstallingFailed) {
  EXPECT_EQ(Phase(FindingLatest{}).index(), 0u);
  EXPECT_EQ(Phase(Downloading{"1.0.0", 1, std::nullopt}).index(), 1u);
  EXPECT_EQ(Phase(Installing{}).index(), 2u);
  EXPECT_EQ(Phase(Failed{""}).index(), 3u);
  EXPECT_NE(Phase(Downloading{"1.0.0", 1, 2}), Phase(Downloading{"1.0.0", 1, std::nullopt}));
}

// Each request reads the cell from another thread: it sees the new value, and could not if the
// lock were still held (the read would time out).
TEST(SetPhase, ReplacesThenRequestsARepaintUnlockedEveryTime) {
  PhaseCell cell;
  std::vector<Phase> seen_at_request;
  const vanto::shell::UiContext ui([&] {
    auto read = std::async(std::launch::async, [&] { return cell.copy(); });
    ASSERT_EQ(read.wait_for(2s), std::future_status::ready);
    seen_at_request.push_back(read.get());
  });
  const SetPhase set_phase(cell, ui);

  const Phase downloading = Downloading{"1.2.3", 10, 100};
  set_phase(downloading);
  set_phase(downloading);
  set_phase(Installing{});
  EXPECT_EQ(seen_at_request, (std::vector<Phase>{downloading, downloading, Installing{}}));
  EXPECT_EQ(cell.copy(), Phase(Installing{}));
}

}  // namespace
}  // namespace install
