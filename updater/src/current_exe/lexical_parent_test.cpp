#include "current_exe/lexical_parent.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vanto {
namespace {

TEST(LexicalParent, FollowsPosixRulesOnThePathAsWritten) {
  struct Case {
    std::string path;
    std::optional<std::string> parent;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"/", std::nullopt},
      {"//", std::nullopt},
      {"/.", std::nullopt},
      {"tool", ""},
      {"tool/", ""},
      {".", ""},
      {"..", ""},
      {"./tool", "."},
      {".//tool", "."},
      {"/tool", "/"},
      {"//tool", "/"},
      {"/usr/local/bin/tool", "/usr/local/bin"},
      {"/a//b/", "/a"},
      {"a/./b", "a"},
      {"a/b/.", "a"},
      {"/./a/./b", "/./a"},
      {"a/..", "a"},
      {"../tool", ".."},
      {"/Applications/quillo.app/Contents/MacOS", "/Applications/quillo.app/Contents"},
      {"caf\xff/tool", "caf\xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(lexical_parent(c.path), c.parent) << '"' << c.path << '"';
}

}  // namespace
}  // namespace vanto
