// Fuzz entry for the unpack: the input is a tar stream, which the harness wraps in a gzip
// member of stored blocks (raw bytes would die at the gzip header) and unpacks into a scratch
// extract folder beside an empty sentinel folder. Whatever the archive holds, nothing may
// appear outside the extract folder; it is emptied after every run.

#include <isa-l/crc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "install/unpack_package.hpp"

namespace {

namespace fs = std::filesystem;

void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// `data` as a gzip member whose deflate data is stored blocks of at most 65,535 bytes.
std::string gzip_stored(std::string_view data) {
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  do {
    std::string_view block = data.substr(0, 65535);
    data.remove_prefix(block.size());
    out += static_cast<char>(data.empty() ? 1 : 0);  // BFINAL, type 00: stored
    put_le(out, static_cast<std::uint32_t>(block.size()), 2);
    put_le(out, static_cast<std::uint32_t>(~block.size()), 2);
    out += block;
  } while (!data.empty());
  return out;
}

struct Sandbox {
  fs::path root, extract, outside;

  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "vanto-unpack-fuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    extract = root / "extract";
    outside = root / "outside";
    fs::create_directory(outside);
  }
  ~Sandbox() { fs::remove_all(root); }

  // Empties the extract folder, giving folders that an entry locked their owner's rights back
  // first.
  void clear() const {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(extract, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(extract, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(extract);
  }

  bool nothing_outside() const {
    std::size_t entries = 0;
    for (const auto& item : fs::directory_iterator(root)) {
      if (item.path() != extract && item.path() != outside) return false;
      ++entries;
    }
    return entries == 2 && fs::is_empty(outside);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sandbox sandbox;
  std::string_view tar(reinterpret_cast<const char*>(data), size);
  std::string package = gzip_stored(tar);
  put_le(package, crc32_gzip_refl(0, data, size), 4);
  put_le(package, static_cast<std::uint32_t>(size), 4);

  fs::create_directory(sandbox.extract);
  (void)vanto_updater::unpack_package(package, sandbox.extract);
  if (!sandbox.nothing_outside()) {
    std::fputs("an entry reached outside the extract folder\n", stderr);
    std::abort();
  }
  sandbox.clear();
  return 0;
}
