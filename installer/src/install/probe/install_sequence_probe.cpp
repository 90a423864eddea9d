// One install run or more, without a window, for the install sequence's tests:
//   install_sequence_probe ENDPOINT_TEMPLATE PUBLIC_KEY [RUNS]
// runs install::run_with with these settings RUNS times (default 1), each after the last one
// failed, as Retry does, and prints every phase it is given on a line of its own, fields
// separated by tabs:
//   FindingLatest | Downloading VERSION DOWNLOADED TOTAL-or-none | Installing | Failed MESSAGE
// A successful run ends the process with status 0 itself; when the last run returns (it
// failed), the probe ends with status 3.

#include <cinttypes>
#include <cstdio>
#include <string>
#include <type_traits>

#include "install/run.hpp"

namespace {

void print(const install::Phase& phase) {
  std::visit(
      [](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, install::FindingLatest>) {
          std::printf("FindingLatest\n");
        } else if constexpr (std::is_same_v<T, install::Downloading>) {
          const std::string total = value.total ? std::to_string(*value.total) : "none";
          std::printf("Downloading\t%s\t%" PRIu64 "\t%s\n", value.version.c_str(), value.downloaded,
                      total.c_str());
        } else if constexpr (std::is_same_v<T, install::Installing>) {
          std::printf("Installing\n");
        } else {
          std::printf("Failed\t%s\n", value.message.c_str());
        }
      },
      phase);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s ENDPOINT_TEMPLATE PUBLIC_KEY [RUNS]\n", argv[0]);
    return 2;
  }
  const install::Settings settings{.endpoint_template = argv[1], .public_key = argv[2]};
  const int runs = argc == 4 ? std::stoi(argv[3]) : 1;
  for (int run = 0; run < runs; ++run) install::run_with(settings, print);
  return 3;
}
