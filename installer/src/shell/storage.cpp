/*
 * Keeps a map of texts in a JSON file. Loading takes the whole file or nothing, and saving goes
 * through a second file, so a failed write leaves the previous one as it was.
 */
#include "shell/storage.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace vanto::shell {

std::optional<std::string> Storage::get(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

Storage Storage::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, a syntax error yields a discarded value, which is_object() below turns
  // into an empty storage.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  Storage storage;
  if (!json.is_object()) return storage;
  for (const auto& [key, value] : json.items()) {
    // One wrong value drops the keys already read too: {"a": "x", "b": 1} loads as empty.
    if (!value.is_string()) return {};
    storage.values_[key] = value.get<std::string>();
  }
  return storage;
}

bool Storage::save(const std::filesystem::path& file) const {
  std::error_code error;
  if (values_.empty() && !std::filesystem::exists(file, error)) return true;
  const nlohmann::json json(values_);
  std::filesystem::path partial = file;
  // app.json becomes app.json.partial in the same folder, which keeps the rename within one file
  // system.
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in a text is replaced, where the default handler would throw.
    out << json.dump(/*indent=*/2, ' ', /*ensure_ascii=*/false,
                     nlohmann::json::error_handler_t::replace)
        << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, file, error);
  return !error;
}

}  // namespace vanto::shell
