#pragma once

// HTTP request headers: one value per name, names held in lower case so that two spellings
// of a name that differ only in letter case are the same header.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vanto::http {

class HeaderMap {
 public:
  using const_iterator = std::map<std::string, std::string>::const_iterator;

  // Sets `name` to `value`, replacing what the name held under any letter case.
  void insert(std::string_view name, std::string value);
  bool contains(std::string_view name) const;
  // The value held under `name` in any letter case.
  std::optional<std::string_view> get(std::string_view name) const;

  bool empty() const { return headers_.empty(); }
  std::size_t size() const { return headers_.size(); }
  // In ascending order of the lower-case names.
  const_iterator begin() const { return headers_.begin(); }
  const_iterator end() const { return headers_.end(); }

  friend bool operator==(const HeaderMap&, const HeaderMap&) = default;

 private:
  std::map<std::string, std::string> headers_;
};

// `text` with ASCII letters in lower case.
std::string ascii_lowercase(std::string_view text);

}  // namespace vanto::http
