/*
 * Builds an application bundle on disk from one pseudo-random stream, then counts what was
 * written. generate_bundle lays out the tree through a Generator, whose file calls draw
 * extensions, sizes and contents from the same Random. Because that stream is shared, adding,
 * removing or moving a file changes the sizes and bytes of the files after it. Each folder has to
 * be made before the files in it. The first failure is kept and turns later calls into no-ops, so
 * generate_bundle checks for it once, after the last call.
 */
#include "bundle_generator.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vanto_bench {
namespace {

namespace fs = std::filesystem;

// splitmix64: fast, and the same sequence everywhere.
class Random {
 public:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to `n` - 1; `n` must not be zero.
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  // Log-uniform between `low` and `high`: many small sizes, a few large ones.
  std::uint64_t size_between(std::uint64_t low, std::uint64_t high) {
    // The top 53 bits over 2^53 give a double from 0 up to but not including 1. `low` must be
    // above zero, as it divides. Between 2000 and 20000, a unit of 0.5 gives 2000 * sqrt(10),
    // about 6324.
    const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
    return static_cast<std::uint64_t>(static_cast<double>(low) *
                                      std::pow(static_cast<double>(high) / low, unit));
  }

 private:
  // The fixed seed makes each new Random start the same sequence, so equal calls give equal
  // bundles.
  std::uint64_t state_ = 0x51ed2701;
};

enum class Kind {
  Text,  // source, markup, strings: words of a small vocabulary, gzip about 1:3
  Code,  // machine code: common instruction words with random operands, gzip about 1:2
  Media  // images and compressed data: random bytes, incompressible
};

class Generator {
 public:
  explicit Generator(double scale) : scale_(scale) {
    // Words have 2 to 10 letters. These draws precede those of the files, so another word count
    // would change every file's contents.
    for (int i = 0; i < 2000; ++i) {
      std::string word;
      for (std::uint64_t n = 2 + random_.below(9); n > 0; --n)
        word += static_cast<char>('a' + random_.below(26));
      words_.push_back(word);
    }
    for (std::uint32_t& op : instructions_) op = static_cast<std::uint32_t>(random_.next());
  }

  bool ok() const { return failed_.empty(); }
  const std::string& failed() const { return failed_; }
  // A reference, so that callers advance the one shared stream; a copy would hand out numbers that
  // the files then draw again.
  Random& random() { return random_; }

  void folder(const fs::path& path) {
    if (!ok()) return;
    std::error_code error;
    fs::create_directories(path, error);
    if (error) failed_ = path.string();
  }

  void link(const std::string& target, const fs::path& path) {
    if (!ok()) return;
    if (symlink(target.c_str(), path.c_str()) != 0) failed_ = path.string();
  }

  // A file of `kind` whose size is `size` scaled.
  void file(const fs::path& path, Kind kind, std::uint64_t size, mode_t mode = 0644) {
    if (!ok()) return;
    // Scaling changes file sizes, not the number of files, and drops the fraction: 8 bytes at
    // scale 0.1 become an empty file. Contents take draws in proportion to size, so another scale
    // also changes which sizes later files draw.
    size = static_cast<std::uint64_t>(static_cast<double>(size) * scale_);
    // O_EXCL makes an existing file a failure instead of overwriting it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    bool written = fd >= 0;
    for (std::uint64_t left = size; written && left > 0;) {
      fill(kind, std::min<std::uint64_t>(left, 1 << 20));
      // A short write counts as a failure and is not resumed.
      written = write(fd, chunk_.data(), chunk_.size()) == static_cast<ssize_t>(chunk_.size());
      left -= chunk_.size();
    }
    // Some write errors surface only at close, so its result counts too.
    if (fd >= 0 && close(fd) != 0) written = false;
    if (!written) failed_ = path.string();
  }

  // Files named `stem` and a number with one of `extensions`, sizes between `low` and `high`.
  void files(const fs::path& folder, const std::string& stem, int count,
             const std::vector<std::string>& extensions, Kind kind, std::uint64_t low,
             std::uint64_t high) {
    for (int i = 0; i < count; ++i) {
      const std::string& extension = extensions[random_.below(extensions.size())];
      file(folder / (stem + std::to_string(i) + extension), kind, random_.size_between(low, high));
    }
  }

 private:
  void fill(Kind kind, std::uint64_t size) {
    chunk_.clear();
    // Each append adds a whole line or block and may overshoot `size`; the resize below cuts the
    // excess, possibly in the middle of a word.
    while (chunk_.size() < size) {
      switch (kind) {
        case Kind::Text:
          append_text_line();
          break;
        case Kind::Code:
          append_code_block();
          break;
        case Kind::Media:
          for (int i = 0; i < 512; ++i) {
            const std::uint64_t r = random_.next();
            chunk_.append(reinterpret_cast<const char*>(&r), sizeof r);
          }
          break;
      }
    }
    chunk_.resize(size);
  }

  void append_text_line() {
    // Common words far more often than rare ones, as in real text.
    for (std::uint64_t n = 3 + random_.below(10); n > 0; --n) {
      const std::uint64_t a = random_.below(words_.size());
      // The product of two uniform draws, divided by the vocabulary size, leans towards low
      // indexes and stays in range: of 2000 words, draws of 1000 and 1000 pick word 500, and 1999
      // twice picks 1998.
      chunk_ += words_[a * random_.below(words_.size()) / words_.size()];
      chunk_ += random_.below(8) == 0 ? ", " : " ";
    }
    chunk_ += random_.below(4) == 0 ? "= " + std::to_string(random_.below(100000)) + ";\n" : "\n";
  }

  void append_code_block() {
    // One block is 256 words of 4 bytes, 1024 bytes. The table index leans low as in
    // append_text_line: draws of 32 and 32 pick entry 16.
    for (int i = 0; i < 256; ++i) {
      // Mostly frequent instruction words, now and then a random operand or address.
      std::uint32_t word = random_.below(5) == 0
                               ? static_cast<std::uint32_t>(random_.next())
                               : instructions_[random_.below(64) * random_.below(64) / 64];
      chunk_.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
  }

  double scale_;
  Random random_;
  std::vector<std::string> words_;
  std::uint32_t instructions_[64] = {};
  std::string chunk_;
  // The path of the first failure; empty means that all has gone well so far.
  std::string failed_;
};

void framework(Generator& g, const fs::path& frameworks, const std::string& name) {
  const fs::path root = frameworks / (name + ".framework");
  const fs::path version = root / "Versions" / "A";
  g.folder(version / "Resources");
  g.folder(version / "Headers");
  g.file(version / name, Kind::Code, g.random().size_between(1 << 20, 12 << 20), 0755);
  g.file(version / "Resources" / "Info.plist", Kind::Text, 1500);
  g.files(version / "Resources", "resource", 24, {".json", ".strings", ".car"}, Kind::Text, 1000,
          30000);
  g.files(version / "Headers", "Header", 40, {".h"}, Kind::Text, 2000, 20000);
  // The link targets are relative, so they still resolve after the bundle is moved, or packed and
  // unpacked elsewhere. An entry at the root goes through two links: Versions/Current/Headers
  // leads to Versions/A/Headers.
  g.link("A", root / "Versions" / "Current");
  for (const std::string& entry : {name, std::string("Resources"), std::string("Headers")})
    g.link("Versions/Current/" + entry, root / entry);
}

// What the tree at `root` holds, counted as it lies on disk.
BundleFigures count_tree(const fs::path& root) {
  // The iterator does not yield `root` itself, so the folder count starts at 1.
  BundleFigures figures{.bytes = 0, .files = 0, .folders = 1, .links = 0};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Links are tested first because is_directory follows them: a link such as Versions/Current
    // would otherwise count as a folder. The iterator does not descend into linked folders, so
    // nothing is counted twice.
    if (entry.is_symlink()) {
      ++figures.links;
    } else if (entry.is_directory()) {
      ++figures.folders;
    } else {
      ++figures.files;
      figures.bytes += entry.file_size();
    }
  }
  return figures;
}

}  // namespace

vanto::Result<BundleFigures, vanto::MessageFailure> generate_bundle(const fs::path& bundle,
                                                                    double scale) {
  Generator g(scale);
  const fs::path contents = bundle / "Contents";
  g.folder(contents / "MacOS");
  g.file(contents / "Info.plist", Kind::Text, 3000);
  g.file(contents / "PkgInfo", Kind::Text, 8);
  g.file(contents / "MacOS" / "quillo", Kind::Code, 36 << 20, 0755);

  const fs::path frameworks = contents / "Frameworks";
  for (const char* name : {"QFoundation", "QRender", "QText", "QNet", "QMedia", "QStore", "QScript",
                           "QCrypto", "QLayout", "QSync"})
    framework(g, frameworks, name);
  for (const char* helper : {"quillo Helper", "quillo Helper (GPU)", "quillo Helper (Renderer)"}) {
    const fs::path macos = frameworks / (std::string(helper) + ".app") / "Contents" / "MacOS";
    g.folder(macos);
    g.file(macos.parent_path() / "Info.plist", Kind::Text, 1500);
    g.file(macos / helper, Kind::Code, 2 << 20, 0755);
  }

  const fs::path resources = contents / "Resources";
  g.folder(resources);
  g.file(resources / "data.pak", Kind::Text, 14 << 20);
  g.file(resources / "icudtl.dat", Kind::Code, 10 << 20);
  for (int l = 0; l < 38; ++l) {
    const fs::path lproj = resources / ("locale" + std::to_string(l) + ".lproj");
    g.folder(lproj);
    g.files(lproj, "strings", 45, {".strings", ".nib", ".plist"}, Kind::Text, 500, 16000);
  }
  for (int m = 0; m < 120; ++m) {
    const fs::path module = resources / "app" / ("module" + std::to_string(m));
    g.folder(module / "dist");
    g.files(module / "dist", "part", 24, {".js", ".css", ".html", ".json", ".map"}, Kind::Text,
            1000, 60000);
    // Every sixth of the 120 modules gets a link, 20 in all; with 4 in each of the 10 frameworks
    // that makes 60.
    if (m % 6 == 0) g.link("dist", module / "latest");
  }
  g.folder(resources / "images");
  g.files(resources / "images", "image", 500, {".png", ".jpg", ".icns"}, Kind::Media, 4000, 300000);

  if (!g.ok()) return vanto::Err(vanto::MessageFailure("cannot write " + g.failed()));
  BundleFigures figures{};
  // count_tree uses the throwing filesystem calls; catching here turns their errors into the
  // Result that callers expect.
  try {
    figures = count_tree(bundle);
  } catch (const fs::filesystem_error& e) {
    return vanto::Err(vanto::MessageFailure(std::string("cannot count the bundle: ") + e.what()));
  }
  return figures;
}

}  // namespace vanto_bench
