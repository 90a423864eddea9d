#pragma once

// The state of the current install run: published by the worker, drawn by the window.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace install {

// Looking for the latest release: the first value of every run and the value Retry writes.
struct FindingLatest {
  bool operator==(const FindingLatest&) const = default;
};

// The release package is being downloaded.
struct Downloading {
  std::string version;                 // the release's version text
  std::uint64_t downloaded = 0;        // package bytes received so far in this run
  std::optional<std::uint64_t> total;  // the size the server announced, if it announced one
  bool operator==(const Downloading&) const = default;
};

// The verified package is being unpacked and put in place.
struct Installing {
  bool operator==(const Installing&) const = default;
};

// The run has failed; `message` is the error followed by its causes, each after ": ".
struct Failed {
  std::string message;
  bool operator==(const Failed&) const = default;
};

// Exactly one of the four, in this order. Plain data: copies copy the text.
using Phase = std::variant<FindingLatest, Downloading, Installing, Failed>;

// What a run publishes its phases through: the worker's SetPhase, or a recorder of the tests.
using PhaseReporter = std::function<void(Phase phase)>;

}  // namespace install
