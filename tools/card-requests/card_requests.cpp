// card-requests send HOST:PORT
//   GET of a file, GET of a percent-encoded Japanese name, the upload's parameter GET with the
//   folder "ソラン/base" as CP932 bytes, and the upload's multipart POST, each through the
//   system's HTTP client (libcurl on Linux, WinINet on Windows). Prints one line per exchange.
// card-requests compare LOG LOG
//   Compares two fake-card request logs (--log) request by request: the request line (query
//   included), the Content-Type and Content-Length lines and the body must be the same; the
//   other header lines are the HTTP client's own, and those that differ are listed.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_names.h"
#include "card/upload_request.h"
#include "platform/codepage.h"
#include "platform/http.h"

namespace {

using zelvan::platform::HttpResult;

// Zero bytes, a line break and a delimiter's start inside the data, as in a servo record.
const std::string kData("\x00\x10\x00\x00\r\n--\x00\xFF\x7F\x80\x00\x00\x01\x00", 16);
constexpr zelvan::platform::LocalDateTime kTime{2021, 10, 23, 17, 45, 30};

bool Report(std::string_view what, const HttpResult& result) {
  if (!result.ok()) {
    std::printf("%.*s -> failed: %s\n", static_cast<int>(what.size()), what.data(),
                result.detail.c_str());
    return false;
  }
  std::printf("%.*s -> %d\n", static_cast<int>(what.size()), what.data(), result.status);
  return result.status >= 200 && result.status < 300;
}

int Send(const std::string& host) {
  zelvan::platform::SystemHttpClient http;
  const auto ignore = [](int, std::span<const std::uint8_t>) { return true; };
  const std::string base = "http://" + host;
  const auto name = zelvan::card::EncodeCardNamePercent("性格.LOG", 256);
  const auto folder = zelvan::platform::Utf8ToCp932("ソラン/base");
  if (!name || !folder) return 2;
  bool ok = Report("GET /STARTUP.XML", http.Get(base + "/STARTUP.XML", ignore, {}));
  ok = Report("GET /" + name->text, http.Get(base + "/" + name->text, ignore, {})) && ok;
  const std::string query = zelvan::card::UploadParameterQuery(*folder, kTime);
  ok =
      Report("GET /upload.cgi (ソラン/base)", http.Get(base + "/upload.cgi" + query, ignore, {})) &&
      ok;
  const std::vector<std::uint8_t> data(kData.begin(), kData.end());
  const std::vector<std::uint8_t> body = zelvan::card::UploadBody("REMOTE.LOG", data);
  ok = Report("POST /upload.cgi",
              http.Post(base + "/upload.cgi", zelvan::card::UploadContentTypeLine(), body, ignore,
                        {})) &&
       ok;
  return ok ? 0 : 1;
}

struct Request {
  std::string line;
  std::vector<std::string> headers;
  std::string body;
};

std::optional<std::vector<Request>> ReadLog(const char* file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Request> requests;
  std::size_t pos = 0;
  const std::string_view prefix = "#request ";
  while (pos < log.size()) {
    const std::size_t lineEnd = log.find('\n', pos);
    if (lineEnd == std::string::npos) return std::nullopt;
    if (log.compare(pos, prefix.size(), prefix) != 0) {  // "#closed" and the like
      pos = lineEnd + 1;
      continue;
    }
    const std::size_t length = std::stoul(log.substr(pos + prefix.size(), lineEnd - pos));
    const std::string raw = log.substr(lineEnd + 1, length);
    pos = lineEnd + 1 + length + 1;
    const std::size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return std::nullopt;
    Request request;
    request.body = raw.substr(headEnd + 4);
    std::size_t at = 0;
    while (at < headEnd) {
      const std::size_t end = std::min(raw.find("\r\n", at), headEnd);
      (request.line.empty() ? request.line : request.headers.emplace_back()) =
          raw.substr(at, end - at);
      at = end + 2;
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

// Non-ASCII bytes and the backslash as \xHH, so a CP932 query shows what it holds (the trail
// byte of ソ is 0x5C).
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  return shown;
}

std::optional<std::string> Header(const Request& request, std::string_view name) {
  for (const std::string& header : request.headers) {
    if (header.size() > name.size() && header.compare(0, name.size(), name) == 0 &&
        header[name.size()] == ':') {
      return header;
    }
  }
  return std::nullopt;
}

int Compare(const char* first, const char* second) {
  const auto a = ReadLog(first);
  const auto b = ReadLog(second);
  if (!a || !b) {
    std::fprintf(stderr, "card-requests: cannot read %s\n", !a ? first : second);
    return 2;
  }
  bool same = a->size() == b->size();
  std::printf("requests: %zu and %zu\n", a->size(), b->size());
  for (std::size_t i = 0; i < std::min(a->size(), b->size()); ++i) {
    const Request& x = (*a)[i];
    const Request& y = (*b)[i];
    std::printf("\n%s\n", Shown(x.line).c_str());
    const auto check = [&](const char* what, bool equal) {
      std::printf("  %-15s %s\n", what, equal ? "same" : "DIFFERENT");
      same = same && equal;
    };
    check("request line", x.line == y.line);
    if (x.line != y.line) std::printf("    second: %s\n", Shown(y.line).c_str());
    check("Content-Type", Header(x, "Content-Type") == Header(y, "Content-Type"));
    check("Content-Length", Header(x, "Content-Length") == Header(y, "Content-Length"));
    check("body", x.body == y.body);
    std::printf("  body bytes      %zu and %zu\n", x.body.size(), y.body.size());
    std::map<std::string, int> lines;  // 1: first only, 2: second only, 3: both
    for (const std::string& header : x.headers) lines[header] |= 1;
    for (const std::string& header : y.headers) lines[header] |= 2;
    for (const auto& [header, where] : lines) {
      if (where != 3) {
        std::printf("  only %-10s %s\n", where == 1 ? "first:" : "second:", Shown(header).c_str());
      }
    }
  }
  std::printf("\n%s\n", same ? "the same request lines, Content-Type, Content-Length and bodies"
                             : "DIFFERENT");
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "send" && argc == 3) return Send(argv[2]);
  if (mode == "compare" && argc == 4) return Compare(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: card-requests send HOST:PORT\n       card-requests compare LOG LOG\n");
  return 2;
}
