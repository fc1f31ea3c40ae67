#pragma once

// What an HTTP client that sends a request line itself needs of a URL: its parts, and whether
// the request path reaches the card byte for byte through the system's code page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan::platform {

struct HttpTarget {
  std::string host;  // without the brackets of an IPv6 address
  std::uint16_t port = 80;
  std::string pathAndQuery;  // "/" where the URL has no path
};

// Splits "http://HOST[:PORT]/PATH?QUERY" by hand, leaving the path and query exactly as they
// are: the query must reach the card byte for byte. Nothing for any other scheme, a port
// outside 1..65535, or a host with blanks, controls, bytes past ASCII, "@", "/" or "\".
std::optional<HttpTarget> SplitHttpUrl(std::string_view url);

// A code page's conversions as a client applies them to a request path: bytes to UTF-16
// (nothing where the bytes are no text in it), and UTF-16 back to bytes.
struct CodePageConversions {
  std::optional<std::u16string> (*decode)(std::string_view bytes);
  std::string (*encode)(std::u16string_view text);
};

// True when path comes back from the code page as the same bytes and holds no blank and no
// backslash once read in it (a client turns those into "%20" and "/").
bool GoesOutUnchanged(std::string_view path, const CodePageConversions& codePage);

}  // namespace zelvan::platform
