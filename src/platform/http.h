#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelvan::platform {

// Receives a reply's body piece by piece, together with the reply's status code. Returning
// false ends the transfer at once; a stop the caller asked for is not a failure.
using HttpSink = std::function<bool(int status, std::span<const std::uint8_t> piece)>;

// How far an exchange has come: bytes moved either way, and how many there are in all when
// the request or the reply's length says so.
struct HttpProgress {
  std::uint64_t bytes = 0;
  std::optional<std::uint64_t> total;
};

// Watches an exchange while it runs. It is called again and again, at least every
// kHttpWatchInterval while the exchange waits, so a window can stay painted and a user can
// stop a transfer. Returning false cancels the exchange.
using HttpWatch = std::function<bool(const HttpProgress&)>;
inline constexpr std::chrono::milliseconds kHttpWatchInterval{50};

// What went wrong, in the terms a user can act on; the caller picks the words.
enum class HttpFailure {
  Unreachable,  // refused, or no such host: the card is not there
  NoAnswer,     // no connection in time, no byte for too long, or past the overall deadline
  Cut,          // the connection broke off during the exchange
  Cancelled,    // the watch asked to stop
  Other,        // anything else (out of memory, a reply that is no HTTP, ...)
};

struct HttpResult {
  // Nothing when the exchange completed or the sink stopped it.
  std::optional<HttpFailure> failure;
  // The HTTP library's own description of the failure, for diagnostics; not meant for users.
  std::string detail;
  int status = 0;  // the reply's status code, 0 when none arrived

  bool ok() const { return !failure.has_value(); }
};

// A small blocking HTTP client. Each call is one exchange on a connection of its own, closed
// before the call returns, so nothing carries over from one exchange to the next.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // GET of url with no extra header lines. watch may be empty.
  virtual HttpResult Get(std::string_view url, const HttpSink& sink, const HttpWatch& watch) = 0;

  // POST of body to url with one extra header line ("Name: value", no line end). No
  // "Expect: 100-continue" is sent: the whole request goes out at once.
  virtual HttpResult Post(std::string_view url, std::string_view headerLine,
                          std::span<const std::uint8_t> body, const HttpSink& sink,
                          const HttpWatch& watch) = 0;
};

struct HttpTimeouts {
  // Gives up connecting (name lookup included) after this long.
  std::chrono::milliseconds connect{5000};
  // A transfer that moves no byte for this long fails.
  std::chrono::seconds stall{15};
  // No exchange lasts longer than this in all, connecting included: a card that keeps
  // sending a byte now and then never stalls, yet must not hold the user for hours.
  std::chrono::seconds total{60};
};

#ifdef _WIN32

// The client on WinINet, the system's own. It goes straight to the host, past any proxy the
// system names, and keeps no cookie and no cached copy. WinINet's calls block, so each
// exchange runs on a thread of its own while the calling thread keeps the time-outs and
// calls the watch.
class WinInetHttpClient final : public HttpClient {
 public:
  explicit WinInetHttpClient(HttpTimeouts timeouts = {}) : timeouts_(timeouts) {}

  HttpResult Get(std::string_view url, const HttpSink& sink, const HttpWatch& watch) override;
  HttpResult Post(std::string_view url, std::string_view headerLine,
                  std::span<const std::uint8_t> body, const HttpSink& sink,
                  const HttpWatch& watch) override;

 private:
  HttpTimeouts timeouts_;
};

using SystemHttpClient = WinInetHttpClient;

#else

// The libcurl client. It honours the usual proxy environment (http_proxy, no_proxy). The
// library is set up at the first exchange, so a run that never talks to the card pays
// nothing for it.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpTimeouts timeouts = {}) : timeouts_(timeouts) {}

  HttpResult Get(std::string_view url, const HttpSink& sink, const HttpWatch& watch) override;
  HttpResult Post(std::string_view url, std::string_view headerLine,
                  std::span<const std::uint8_t> body, const HttpSink& sink,
                  const HttpWatch& watch) override;

 private:
  HttpTimeouts timeouts_;
};

using SystemHttpClient = CurlHttpClient;

#endif

}  // namespace zelvan::platform
