#pragma once

// For the conformance tests: counts the cases of a data file that pass, prints the figure, and
// fails the test on an unexpected failure, on a listed failure that now passes, and on a
// listed failure that the data does not hold.

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace vanto::url {

// A case that cannot pass, named as the test names its cases, with the reason.
struct KnownFailure {
  std::string name;
  std::string reason;
};

class ConformanceTally {
 public:
  ConformanceTally(std::string data_name, std::span<const KnownFailure> known)
      : data_name_(std::move(data_name)), known_(known) {}

  // One case; `problem` is empty when it gives what the data expects.
  void record(const std::string& name, const std::string& problem) {
    ++cases_;
    const KnownFailure* known = find(name);
    known_seen_ += known != nullptr;
    if (problem.empty()) {
      ++passed_;
      if (known) known_now_passing_.push_back(name);
    } else if (known) {
      std::cout << "  known failure " << name << " (" << known->reason << "): " << problem << "\n";
    } else {
      failures_.push_back(name + ": " + problem);
    }
  }

  // Prints "<data>: N of M cases passed" and the failures, and checks the outcome.
  void finish() const {
    std::cout << data_name_ << ": " << passed_ << " of " << cases_ << " cases passed\n";
    for (const std::string& failure : failures_) std::cout << "  failed " << failure << "\n";
    for (const std::string& name : known_now_passing_)
      std::cout << "  known failure now passes, take it off the list: " << name << "\n";
    EXPECT_TRUE(failures_.empty()) << failures_.size() << " unexpected failures";
    EXPECT_TRUE(known_now_passing_.empty());
    EXPECT_EQ(known_seen_, known_.size()) << "a listed failure is not in the data";
  }

 private:
  const KnownFailure* find(const std::string& name) const {
    for (const KnownFailure& known : known_)
      if (known.name == name) return &known;
    return nullptr;
  }

  std::string data_name_;
  std::span<const KnownFailure> known_;
  std::size_t cases_ = 0, passed_ = 0, known_seen_ = 0;
  std::vector<std::string> failures_, known_now_passing_;
};

}  // namespace vanto::url
