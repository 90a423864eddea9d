#include "url/url.hpp"

#include <gtest/gtest.h>

#include <string>

#include "url/host.hpp"

namespace vanto::url {
namespace {

TEST(ParseError, KindsHaveTheirTextsAndNoCause) {
  struct Case {
    ParseErrorKind kind;
    const char* message;
    const char* debug;
  };
  const Case cases[] = {
      {ParseErrorKind::EmptyHost, "empty host", "EmptyHost"},
      {ParseErrorKind::IdnaError, "invalid international domain name", "IdnaError"},
      {ParseErrorKind::InvalidPort, "invalid port number", "InvalidPort"},
      {ParseErrorKind::InvalidIpv4Address, "invalid IPv4 address", "InvalidIpv4Address"},
      {ParseErrorKind::InvalidIpv6Address, "invalid IPv6 address", "InvalidIpv6Address"},
      {ParseErrorKind::InvalidDomainCharacter, "invalid domain character",
       "InvalidDomainCharacter"},
      {ParseErrorKind::RelativeUrlWithoutBase, "relative URL without a base",
       "RelativeUrlWithoutBase"},
      {ParseErrorKind::Overflow, "URLs more than 4 GB are not supported", "Overflow"},
  };
  for (const Case& c : cases) {
    const ParseError error(c.kind);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.debug(), c.debug);
    EXPECT_EQ(error.debug(DebugStyle::Expanded), c.debug);
    EXPECT_EQ(error.cause(), nullptr);
  }
}

TEST(ParseError, EachFailureOfTheStandardHasItsReason) {
  struct Case {
    std::string input;
    ParseErrorKind kind;
  };
  const Case cases[] = {
      {"example.com/path", ParseErrorKind::RelativeUrlWithoutBase},
      {"", ParseErrorKind::RelativeUrlWithoutBase},
      {"//example.com/", ParseErrorKind::RelativeUrlWithoutBase},
      {"http://", ParseErrorKind::EmptyHost},
      {"http://user@/", ParseErrorKind::EmptyHost},
      {"http://:8080/", ParseErrorKind::EmptyHost},
      {"http://\xc2\xad/", ParseErrorKind::EmptyHost},  // a soft hyphen alone maps to nothing
      {"http://example.com:80a/", ParseErrorKind::InvalidPort},
      {"http://example.com:65536/", ParseErrorKind::InvalidPort},
      {"http://example.com:99999999999999999999/", ParseErrorKind::InvalidPort},
      {"http://1.2.3.256/", ParseErrorKind::InvalidIpv4Address},
      {"http://0x100000000/", ParseErrorKind::InvalidIpv4Address},
      {"http://1.2.3.4.5/", ParseErrorKind::InvalidIpv4Address},
      {"http://[1::2::3]/", ParseErrorKind::InvalidIpv6Address},
      {"http://[::1/", ParseErrorKind::InvalidIpv6Address},
      {"foo://[1.2.3.4]/", ParseErrorKind::InvalidIpv6Address},
      {"http://exa mple.com/", ParseErrorKind::InvalidDomainCharacter},
      {"http://exa%25mple.com/", ParseErrorKind::InvalidDomainCharacter},
      {"foo://exa<mple/", ParseErrorKind::InvalidDomainCharacter},
      {"http://xn--a.\xc3\x9f/", ParseErrorKind::IdnaError},
      {"http://\xef\xbf\xbd.com/", ParseErrorKind::IdnaError},
      {"http://ex\xff"
       "ample.com/",
       ParseErrorKind::IdnaError},
      {"http://ex%ffample.com/", ParseErrorKind::IdnaError},
  };
  for (const Case& c : cases) {
    Result<Url, ParseError> url = Url::parse(c.input);
    ASSERT_FALSE(url) << c.input << " parsed as " << url->href();
    EXPECT_EQ(url.error().kind(), c.kind) << c.input << ": " << url.error().message();
  }

  // A domain of many labels that are not ASCII is refused before ICU's work on it explodes;
  // one of a resolvable length is still read.
  std::string labels;
  while (labels.size() <= 64 * 1024) labels += "\xc3\xa9.";
  Result<Url, ParseError> huge = Url::parse("http://" + labels + "com/");
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().kind(), ParseErrorKind::IdnaError);
  EXPECT_TRUE(Url::parse("http://" + labels.substr(0, 200) + "com/"));

  Result<Url, ParseError> opaque_base = Url::parse("mailto:someone@example.com");
  ASSERT_TRUE(opaque_base);
  Result<Url, ParseError> relative = Url::parse("other", &*opaque_base);
  ASSERT_FALSE(relative);
  EXPECT_EQ(relative.error().kind(), ParseErrorKind::RelativeUrlWithoutBase);
}

TEST(Url, ComponentsAreViewsOfTheSerialization) {
  Result<Url, ParseError> url =
      Url::parse("  HTTPS://us\ter:p%61ss@EXAMPLE.com:8080/a/./b/../c?q=1 2#frag ");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->href(), "https://user:p%61ss@example.com:8080/a/c?q=1%202#frag");
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->protocol(), "https:");
  EXPECT_EQ(url->username(), "user");
  EXPECT_EQ(url->password(), "p%61ss");
  EXPECT_EQ(url->host(), "example.com:8080");
  EXPECT_EQ(url->hostname(), "example.com");
  EXPECT_EQ(url->port(), "8080");
  EXPECT_EQ(url->port_number(), 8080);
  EXPECT_EQ(url->pathname(), "/a/c");
  EXPECT_EQ(url->search(), "?q=1%202");
  EXPECT_EQ(url->hash(), "#frag");
  EXPECT_EQ(url->origin(), "https://example.com:8080");
  EXPECT_TRUE(url->is_special());

  Result<Url, ParseError> default_port = Url::parse("wss://example.com:443");
  ASSERT_TRUE(default_port);
  EXPECT_EQ(default_port->href(), "wss://example.com/");
  EXPECT_EQ(default_port->port_number(), std::nullopt);
  EXPECT_FALSE(Url::parse("web+demo:/.//x")->is_special());
}

TEST(Url, CopiesAndCompareByTheirSerialization) {
  Result<Url, ParseError> base = Url::parse("https://example.com/dir/page?x#y");
  ASSERT_TRUE(base);
  Result<Url, ParseError> resolved = Url::parse("../other?q", &*base);
  ASSERT_TRUE(resolved);
  Url copy = *resolved;
  EXPECT_EQ(copy, *Url::parse("HTTPS://EXAMPLE.COM:443/other?q"));
  EXPECT_EQ(copy.pathname(), "/other");
  EXPECT_FALSE(copy == *base);
}

TEST(Url, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
  struct Case {
    std::string input;
    std::string href;
  };
  const Case cases[] = {
      {"https://example.com/\xff", "https://example.com/%EF%BF%BD"},
      {"https://example.com/?\xc3", "https://example.com/?%EF%BF%BD"},
      {"https://example.com/#\xed\xa0\x80", "https://example.com/#%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
      {"https://u\x80@example.com/", "https://u%EF%BF%BD@example.com/"},
      {"foo:\xfe", "foo:%EF%BF%BD"},
      {"foo://h\xf4\x90/", "foo://h%EF%BF%BD%EF%BF%BD/"},
      {"https://example.com/\xe2\x98\x95\xe2\x98", "https://example.com/%E2%98%95%EF%BF%BD"},
      {std::string("https://example.com/a\0b", 23), "https://example.com/a%00b"},
  };
  for (const Case& c : cases) {
    Result<Url, ParseError> url = Url::parse(c.input);
    ASSERT_TRUE(url) << c.href << ": " << url.error().message();
    EXPECT_EQ(url->href(), c.href);
  }
}

TEST(Host, ParsesEachKindOfHost) {
  struct Case {
    std::string input;
    bool is_opaque;
    std::string host;
  };
  const Case cases[] = {
      {"EXAMPLE.COM", false, "example.com"},
      {"EXAMPLE.COM", true, "EXAMPLE.COM"},
      {"example%2Ecom", false, "example.com"},
      {"fa\xc3\x9f.example", false, "xn--fa-hia.example"},
      {"fa\xc3\x9f.example", true, "fa%C3%9F.example"},
      {"0xffffffff", false, "255.255.255.255"},
      {"0xffffffff", true, "0xffffffff"},
      {"[0:0::1]", true, "[::1]"},
      {"[1:0:0:2:0:0:0:3]", false, "[1:0:0:2::3]"},
      {"[::ffff:192.168.0.1]", false, "[::ffff:c0a8:1]"},
  };
  for (const Case& c : cases) {
    Result<std::string, ParseError> host = parse_host(c.input, c.is_opaque);
    ASSERT_TRUE(host) << c.input << ": " << host.error().message();
    EXPECT_EQ(*host, c.host);
  }
  EXPECT_EQ(parse_host("09", false).error().kind(), ParseErrorKind::InvalidIpv4Address);
  EXPECT_EQ(parse_host("example^example", false).error().kind(),
            ParseErrorKind::InvalidDomainCharacter);
  EXPECT_EQ(parse_host("", false).error().kind(), ParseErrorKind::EmptyHost);
  EXPECT_EQ(*parse_host("", true), "");
}

}  // namespace
}  // namespace vanto::url
