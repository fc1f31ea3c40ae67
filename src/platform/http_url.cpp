#include "platform/http_url.h"

#include <algorithm>

namespace zelvan::platform {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Only ASCII letters are folded; every other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

std::optional<HttpTarget> SplitHttpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size() || !EqualsIgnoringCase(url.substr(0, kScheme.size()), kScheme)) {
    return std::nullopt;
  }
  url.remove_prefix(kScheme.size());
  // find gives npos when there is no slash; min turns that into the end, so the whole rest is the
  // authority.
  const std::size_t pathStart = std::min(url.find('/'), url.size());
  std::string_view authority = url.substr(0, pathStart);
  HttpTarget target;
  target.pathAndQuery = pathStart < url.size() ? std::string(url.substr(pathStart)) : "/";
  const std::size_t colon = authority.rfind(':');
  const std::size_t bracket = authority.rfind(']');
  // A colon inside brackets belongs to an IPv6 address: in "[::1]" the last colon comes before
  // "]", so no port is taken; in "[::1]:8080" it comes after.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    const std::string_view digits = authority.substr(colon + 1);
    unsigned long port = 0;
    // Five digits at most keeps the sum small before the range check: "99999" passes here and
    // fails below.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + static_cast<unsigned long>(c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    target.port = static_cast<std::uint16_t>(port);
    authority = authority.substr(0, colon);
  }
  if (authority.size() >= 2 && authority.front() == '[' && authority.back() == ']') {
    authority = authority.substr(1, authority.size() - 2);
  }
  if (authority.empty()) return std::nullopt;
  for (const char c : authority) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '@' || c == '/' || c == '\\') return std::nullopt;
  }
  target.host = std::string(authority);
  return target;
}

bool GoesOutUnchanged(std::string_view path, const CodePageConversions& codePage) {
  if (path.empty()) return false;
  const std::optional<std::u16string> text = codePage.decode(path);
  if (!text || text->empty()) return false;
  if (text->find_first_of(u"\\ ") != std::u16string::npos) return false;
  return codePage.encode(*text) == path;
}

}  // namespace zelvan::platform
