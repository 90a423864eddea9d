/*
 * Checks the error texts, the two decoders and verification with files that a MinisignSigner
 * produces. The decoder tests build variants of a valid file through the line and byte helpers and
 * compare each outcome with the expected kind. The Verify fixture runs both decoders before
 * verify(), so even its tampered files must still decode.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "base64/decode.hpp"
#include "base64/encode.hpp"
#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"
#include "minisign/verify.hpp"
#include "testing/minisign_signer.hpp"

namespace vanto::minisign {
namespace {

using testing::MinisignSigner;
using testing::SigningMode;
using Kind = MinisignErrorKind;

// Only text ended by a newline counts as a line: "a\nb" gives just "a". A "\r" stays in the line,
// unlike in split_lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Ends the last line with "\n" too, so it undoes lines_of for text that ends in a newline.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// `text` with line `index` replaced by `line`.
std::string with_line(const std::string& text, std::size_t index, const std::string& line) {
  auto lines = lines_of(text);
  // at() throws when the line does not exist, so a wrong index cannot write out of bounds.
  lines.at(index) = line;
  return joined(lines);
}

// `text` with the bytes of base64 line `index` changed by `edit`.
std::string with_bytes(const std::string& text, std::size_t index,
                       const std::function<void(std::string&)>& edit) {
  // Editing the decoded bytes keeps the line valid base64, so a case reaches the check behind the
  // decoding: a key line cut from 42 bytes to 41 still decodes and fails on its size.
  std::string bytes = base64::decode(lines_of(text).at(index)).value();
  edit(bytes);
  return with_line(text, index, base64::encode(bytes));
}

TEST(MinisignError, MessagesCausesAndDebugTexts) {
  struct Case {
    Kind kind;
    const char* message;
    const char* debug;
  };
  // Io is missing here because it has a cause and a composed text; it is checked after the loop.
  const Case cases[] = {
      {Kind::InvalidEncoding, "Invalid encoding in minisign data", "InvalidEncoding"},
      {Kind::VerificationFailed, "The signature verification failed", "VerificationFailed"},
      {Kind::UnexpectedAlgorithm, "Unexpected signature algorithm", "UnexpectedAlgorithm"},
      {Kind::UnexpectedKeyId,
       "The signature was created with a different key than the one provided", "UnexpectedKeyId"},
      {Kind::UnsupportedAlgorithm,
       "This signature algorithm is not supported by this implementation", "UnsupportedAlgorithm"},
      {Kind::LegacyNotAllowed, "Legacy signatures are not allowed in pre-hashed-only mode",
       "LegacyNotAllowed"},
  };
  for (const Case& c : cases) {
    const MinisignError error(c.kind);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.debug(), c.debug);
    EXPECT_EQ(error.cause(), nullptr);
    EXPECT_EQ(error.io(), nullptr);
  }

  const MinisignError io(IoError::from_errno(ENOENT));
  EXPECT_EQ(io.kind(), Kind::Io);
  EXPECT_EQ(io.message(), "I/O error: No such file or directory (os error 2)");
  // Compares pointers: the cause is the held IoError itself, not a copy.
  ASSERT_EQ(io.cause(), io.io());
  EXPECT_EQ(io.io()->raw_os_error(), ENOENT);
  // The system text appears twice because message() already includes it and the chain then adds
  // the cause's message.
  EXPECT_EQ(render_chain(io),
            "I/O error: No such file or directory (os error 2): No such file or directory (os "
            "error 2)");
  EXPECT_EQ(MinisignError(IoError(IoErrorKind::NotFound)).debug(), "Io(Kind(NotFound))");
  EXPECT_EQ(MinisignError(IoError(IoErrorKind::NotFound)).debug(DebugStyle::Expanded),
            "Io(\n    Kind(\n        NotFound,\n    ),\n)");
}

TEST(PublicKeyDecode, ReadsTheKeyUnderEveryLineEndingAndIgnoresFurtherLines) {
  const MinisignSigner signer;
  const std::string file = signer.public_key_file();
  const auto lines = lines_of(file);
  // The fifth form ends in a bare "\r": with no newline left the line is the rest of the text, and
  // its "\r" is still dropped. The last form uses 'D', the other accepted second algorithm byte.
  const std::string forms[] = {
      file,
      lines[0] + "\r\n" + lines[1] + "\r\n",
      lines[0] + "\n" + lines[1],
      "\n" + lines[1] + "\n",  // the untrusted comment is ignored, even when empty
      lines[0] + "\r\n" + lines[1] + "\r",
      file + "\n",
      file + "extra\n",
      file + "\r\n\r\nextra",
      with_bytes(file, 1, [](std::string& b) { b[1] = 'D'; }),
  };
  for (const std::string& form : forms) {
    auto key = PublicKey::decode(form);
    // The streamed error() is evaluated only when the assertion fails, so it is not called on a
    // decoded key.
    ASSERT_TRUE(key) << form << key.error().message();
    EXPECT_EQ(key->key_id(), signer.key_id());
  }
}

TEST(PublicKeyDecode, RejectsWhatIsNotAKeyFile) {
  const std::string file = MinisignSigner().public_key_file();
  const std::string line = lines_of(file)[1];
  struct Case {
    std::string text;
    Kind kind;
  };
  // With two leading newlines the second line is empty and cannot give 42 bytes. Of "\r\r" only
  // one is dropped, and the other spoils the base64. Forty characters decode to 30 bytes. The last
  // two cases keep the size right, so they get as far as the algorithm bytes.
  const Case cases[] = {
      {"", Kind::InvalidEncoding},
      {lines_of(file)[0] + "\n", Kind::InvalidEncoding},
      {line + "\n", Kind::InvalidEncoding},
      {"\n\n" + line + "\n", Kind::InvalidEncoding},
      {with_line(file, 1, line + "\r\r"), Kind::InvalidEncoding},
      {with_line(file, 1, line + " "), Kind::InvalidEncoding},
      {with_line(file, 1, " " + line), Kind::InvalidEncoding},
      {with_line(file, 1, line.substr(0, 40)), Kind::InvalidEncoding},
      {with_bytes(file, 1, [](std::string& b) { b.pop_back(); }), Kind::InvalidEncoding},
      {with_bytes(file, 1, [](std::string& b) { b += 'x'; }), Kind::InvalidEncoding},
      {with_bytes(file, 1, [](std::string& b) { b[1] = 'x'; }), Kind::UnsupportedAlgorithm},
      {with_bytes(file, 1, [](std::string& b) { b[0] = 'e'; }), Kind::UnsupportedAlgorithm},
  };
  for (const Case& c : cases) {
    auto key = PublicKey::decode(c.text);
    // Leaves the test when a text is wrongly accepted, before error() is read from a key.
    ASSERT_FALSE(key) << c.text;
    EXPECT_EQ(key.error().kind(), c.kind) << c.text;
  }
}

TEST(SignatureDecode, ReadsEveryFieldUnderEveryLineEndingAndIgnoresFurtherLines) {
  const MinisignSigner signer;
  // The tab, colons and blank in the comment show that the text after the prefix is kept
  // unchanged.
  const std::string file = signer.sign("package", SigningMode::Legacy, "time:1\tfile:a b");
  const auto lines = lines_of(file);
  // The last form repeats the global signature as a fifth line without a line end, which the
  // decoder does not reach.
  const std::string forms[] = {
      file,
      lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n",
      lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
      lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\r\n" + lines[3] + "\r",
      file + "\n",
      file + "\n\nmore\n",
      file + lines[3],
  };
  for (const std::string& form : forms) {
    auto signature = Signature::decode(form);
    ASSERT_TRUE(signature) << form << signature.error().message();
    EXPECT_EQ(signature->algorithm(), SignatureAlgorithm::Legacy);
    EXPECT_EQ(signature->key_id(), signer.key_id());
    EXPECT_EQ(signature->trusted_comment(), "time:1\tfile:a b");
  }
  EXPECT_EQ(Signature::decode(signer.sign("package"))->algorithm(), SignatureAlgorithm::Prehashed);
  // The blank after the colon belongs to the prefix, so nothing remains for the comment.
  EXPECT_EQ(Signature::decode(with_line(file, 2, "trusted comment: "))->trusted_comment(), "");
}

TEST(SignatureDecode, RejectsWhatIsNotASignatureFile) {
  const std::string file = MinisignSigner().sign("package");
  const auto lines = lines_of(file);
  struct Case {
    std::string text;
    Kind kind;
  };
  // The second line holds 74 bytes and the fourth 64, so putting one in the other's place fails on
  // size. An extra empty line after the second is judged as the trusted comment and lacks the
  // prefix. The cut at 17 removes exactly "trusted comment: ", so that case differs from the valid
  // line only in its capital T.
  const Case cases[] = {
      {"", Kind::InvalidEncoding},
      {lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n", Kind::InvalidEncoding},
      {lines[0] + "\n" + lines[1] + "\n\n" + lines[2] + "\n" + lines[3] + "\n",
       Kind::InvalidEncoding},
      {with_line(file, 3, lines[3] + "\r\r"), Kind::InvalidEncoding},
      {with_line(file, 1, lines[3]), Kind::InvalidEncoding},
      {with_line(file, 3, lines[1]), Kind::InvalidEncoding},
      {with_line(file, 1, lines[1] + "\t"), Kind::InvalidEncoding},
      {with_line(file, 3, lines[3].substr(1)), Kind::InvalidEncoding},
      {with_bytes(file, 3, [](std::string& b) { b.pop_back(); }), Kind::InvalidEncoding},
      {with_line(file, 2, "Trusted comment: " + lines[2].substr(17)), Kind::InvalidEncoding},
      {with_line(file, 2, "trusted comment:x"), Kind::InvalidEncoding},
      {with_line(file, 2, lines[0]), Kind::InvalidEncoding},
      {with_bytes(file, 1, [](std::string& b) { b[1] = 'x'; }), Kind::UnsupportedAlgorithm},
      {with_bytes(file, 1, [](std::string& b) { b[0] = 'R'; }), Kind::UnsupportedAlgorithm},
      // Lines are read in order: the algorithm is judged before the trusted comment.
      {with_line(with_bytes(file, 1, [](std::string& b) { b[1] = 'x'; }), 2, ""),
       Kind::UnsupportedAlgorithm},
  };
  for (const Case& c : cases) {
    auto signature = Signature::decode(c.text);
    ASSERT_FALSE(signature) << c.text;
    EXPECT_EQ(signature.error().kind(), c.kind) << c.text;
  }
}

// GoogleTest builds a new fixture for each test, so one signer and package serve a whole test but
// are not shared between tests.
class Verify : public ::testing::Test {
 protected:
  // Takes the key from this fixture's signer whatever the signature file, so a file made by
  // another signer tests a mismatch of keys.
  Result<void, MinisignError> check(const std::string& signature_file, std::string_view data,
                                    LegacySignatures legacy = LegacySignatures::Allowed) {
    auto key = PublicKey::decode(signer.public_key_file());
    auto signature = Signature::decode(signature_file);
    // ASSERT macros need a function returning void, so this check does not stop the call; callers
    // must pass files that decode.
    EXPECT_TRUE(key && signature);
    return verify(*key, *signature, data, legacy);
  }

  const MinisignSigner signer;
  // The length of 15 keeps the bytes after the NUL, where a plain C string would end after 8.
  const std::string package = std::string("package \0 bytes", 15);
};

TEST_F(Verify, AcceptsLegacyAndPrehashedSignatures) {
  for (SigningMode mode : {SigningMode::Legacy, SigningMode::Prehashed}) {
    EXPECT_TRUE(check(signer.sign(package, mode), package));
    // Empty data is a valid package in both modes.
    EXPECT_TRUE(check(signer.sign("", mode), ""));
  }
  EXPECT_TRUE(
      check(signer.sign(package, SigningMode::Prehashed), package, LegacySignatures::Rejected));
}

TEST_F(Verify, RejectsEveryTamperedPart) {
  for (SigningMode mode : {SigningMode::Legacy, SigningMode::Prehashed}) {
    const std::string file = signer.sign(package, mode);
    // The edited comment leaves the package signature valid, so only the global signature catches
    // it. Byte 20 of the second line lies inside the package signature, which starts at byte 10.
    // Every variant must give the same message.
    const std::string tampered[] = {
        with_line(file, 2, "trusted comment: timestamp:1700000001\tfile:package"),
        with_bytes(file, 3, [](std::string& b) { b[10] ^= 1; }),
        with_bytes(file, 1, [](std::string& b) { b[20] ^= 1; }),
        // The same signature read as the other algorithm.
        with_bytes(file, 1, [](std::string& b) { b[1] = b[1] == 'd' ? 'D' : 'd'; }),
    };
    for (const std::string& text : tampered) {
      auto result = check(text, package);
      ASSERT_FALSE(result) << text;
      EXPECT_EQ(result.error().message(), "The signature verification failed");
    }
    // Here the signature file is untouched and only the data grows by one byte.
    auto changed = check(file, package + "!");
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().kind(), Kind::VerificationFailed);
  }
}

TEST_F(Verify, RejectsOtherKeysAndDisallowedLegacySignatures) {
  // A separate signer is expected to have another key id, so verify() stops before checking a
  // signature.
  auto other = check(MinisignSigner().sign(package), package);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().message(),
            "The signature was created with a different key than the one provided");

  // Another key that claims the same id fails on the signature itself.
  auto same_id = check(MinisignSigner(signer.key_id()).sign(package), package);
  ASSERT_FALSE(same_id);
  EXPECT_EQ(same_id.error().kind(), Kind::VerificationFailed);

  // Legacy signatures pass under the default mode, so the refusal comes from Rejected alone.
  auto legacy =
      check(signer.sign(package, SigningMode::Legacy), package, LegacySignatures::Rejected);
  ASSERT_FALSE(legacy);
  EXPECT_EQ(legacy.error().kind(), Kind::LegacyNotAllowed);
}

}  // namespace
}  // namespace vanto::minisign
