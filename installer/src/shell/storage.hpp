#pragma once

// The application's saved state: texts under keys, kept as a JSON object in the shell's
// per-user state folder between runs.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vanto::shell {

class Storage {
 public:
  // The text saved under `key`, if any.
  std::optional<std::string> get(const std::string& key) const;
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  void remove(const std::string& key) { values_.erase(key); }

  // The storage kept in `file`; empty when the file is missing or not a JSON object of texts.
  static Storage load(const std::filesystem::path& file);
  // Writes the storage to `file` (through a new file renamed over it), unless it is empty and
  // no file exists; false when writing failed.
  bool save(const std::filesystem::path& file) const;

  bool operator==(const Storage&) const = default;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace vanto::shell
