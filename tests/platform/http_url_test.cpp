// The URL's parts as the WinINet client sends them, and the check that a request path goes
// out through the system's code page unchanged, run against code pages made here.
#include "platform/http_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace zelvan::platform {
namespace {

struct SplitCase {
  std::string_view url;
  std::optional<HttpTarget> expected;
};

TEST(SplitHttpUrl, TakesHostPortAndPathApart) {
  const auto target = [](std::string host, std::uint16_t port, std::string path) {
    return std::optional<HttpTarget>(HttpTarget{std::move(host), port, std::move(path)});
  };
  for (const SplitCase& row : {
           SplitCase{"http://127.0.0.1:8080/upload.cgi?UPDIR=/base",
                     target("127.0.0.1", 8080, "/upload.cgi?UPDIR=/base")},
           SplitCase{"HTTP://Card.local/x", target("Card.local", 80, "/x")},
           SplitCase{"http://card.local", target("card.local", 80, "/")},
           SplitCase{"http://card.local:65535/", target("card.local", 65535, "/")},
           SplitCase{"http://[::1]:81/a", target("::1", 81, "/a")},
           SplitCase{"http://[::1]/a", target("::1", 80, "/a")},
           // The path and query go out byte for byte: escapes, CP932 bytes, a colon.
           SplitCase{"http://card.local/a%20b?DIR=\x83\x5C&t=1:2",
                     target("card.local", 80, "/a%20b?DIR=\x83\x5C&t=1:2")},
           SplitCase{"", std::nullopt},
           SplitCase{"https://card.local/", std::nullopt},
           SplitCase{"http:/card.local/", std::nullopt},
           SplitCase{"http://", std::nullopt},
           SplitCase{"http:///path", std::nullopt},
           SplitCase{"http://card.local:/", std::nullopt},
           SplitCase{"http://card.local:0/", std::nullopt},
           SplitCase{"http://card.local:65536/", std::nullopt},
           SplitCase{"http://card.local:123456/", std::nullopt},
           SplitCase{"http://card.local:8a/", std::nullopt},
           SplitCase{"http://user@card.local/", std::nullopt},
           SplitCase{"http://ca rd/", std::nullopt},
           SplitCase{"http://card\\local/", std::nullopt},
           SplitCase{"http://\xEF\xBD\xB6\xEF\xBD\xB0\xEF\xBE\x84\xEF\xBE\x9E/", std::nullopt},
       }) {
    SCOPED_TRACE(row.url);
    const std::optional<HttpTarget> split = SplitHttpUrl(row.url);
    ASSERT_EQ(split.has_value(), row.expected.has_value());
    if (!split) continue;
    EXPECT_EQ(split->host, row.expected->host);
    EXPECT_EQ(split->port, row.expected->port);
    EXPECT_EQ(split->pathAndQuery, row.expected->pathAndQuery);
  }
}

// UTF-8 of the Basic Multilingual Plane to UTF-16 and back: enough for the CP932 page below.
std::u16string Utf16Of(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t unit = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t k = 1; k < length; ++k) {
      unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(static_cast<char16_t>(unit));
    i += length;
  }
  return out;
}

std::string Utf8Of(std::u16string_view utf16) {
  std::string out;
  for (const char16_t unit : utf16) {
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return out;
}

// Code page 932, as on the owners' Japanese Windows.
const CodePageConversions kCp932{
    [](std::string_view bytes) -> std::optional<std::u16string> {
      const std::optional<std::string> utf8 = Cp932ToUtf8(bytes);
      if (!utf8) return std::nullopt;
      return Utf16Of(*utf8);
    },
    [](std::u16string_view text) { return Utf8ToCp932(Utf8Of(text)).value_or("?"); }};

// A single-byte page such as a Western Windows has: every byte is a character of its own,
// so the trail byte 0x5C of a CP932 character reads as a backslash.
const CodePageConversions kSingleByte{[](std::string_view bytes) -> std::optional<std::u16string> {
                                        std::u16string text;
                                        for (const char c : bytes)
                                          text.push_back(static_cast<unsigned char>(c));
                                        return text;
                                      },
                                      [](std::u16string_view text) {
                                        std::string bytes;
                                        for (const char16_t c : text)
                                          bytes.push_back(c < 0x100 ? static_cast<char>(c) : '?');
                                        return bytes;
                                      }};

// A page in which two bytes read as the same character, so one of them comes back as the
// other.
const CodePageConversions kLossy{
    [](std::string_view bytes) -> std::optional<std::u16string> {
      std::u16string text;
      for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte == 0x80 || byte == 0x81 ? u'\u20AC' : char16_t{byte});
      }
      return text;
    },
    [](std::u16string_view text) {
      std::string bytes;
      for (const char16_t c : text) bytes.push_back(c == u'\u20AC' ? '\x80' : static_cast<char>(c));
      return bytes;
    }};

struct PathCase {
  std::string_view name;
  std::string_view path;
  const CodePageConversions* codePage;
  bool unchanged;
};

// The upload folder "ソラン/base" in CP932: ソ is 83 5C.
constexpr std::string_view kUploadQuery =
    "/upload.cgi?UPDIR=/\x83\x5C\x83\x89\x83\x93/base&FTIME=0x5a210000";

TEST(GoesOutUnchanged, OnlyWherePathComesBackAsTheSameBytes) {
  for (const PathCase& row : {
           PathCase{"plain path, CP932", "/STARTUP.XML", &kCp932, true},
           PathCase{"plain path, single-byte page", "/STARTUP.XML", &kSingleByte, true},
           PathCase{"Japanese folder, CP932", kUploadQuery, &kCp932, true},
           PathCase{"Japanese folder, single-byte page", kUploadQuery, &kSingleByte, false},
           PathCase{"empty", "", &kCp932, false},
           PathCase{"blank", "/a b", &kCp932, false},
           PathCase{"backslash", "/a\\b", &kSingleByte, false},
           PathCase{"lead byte without trail, CP932", "/\x83", &kCp932, false},
           PathCase{"byte that comes back as itself", "/\x80", &kLossy, true},
           PathCase{"byte that comes back as another", "/\x81", &kLossy, false},
       }) {
    EXPECT_EQ(GoesOutUnchanged(row.path, *row.codePage), row.unchanged) << row.name;
  }
}

}  // namespace
}  // namespace zelvan::platform
