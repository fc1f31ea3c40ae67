#include <curl/curl.h>
#include <dlfcn.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/http.h"

namespace zelvan::platform {
namespace {

// libcurl and the two dozen libraries it pulls in (TLS, Kerberos, LDAP, ...) cost a desktop
// start-up more memory than the whole window; it is loaded at the first exchange instead, and
// a run that never talks to the card never maps it.
struct CurlLibrary {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::unique_ptr<CurlLibrary> OpenCurl() {
  void* library = nullptr;
  for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library) break;
  }
  if (!library) return nullptr;
  auto curl = std::make_unique<CurlLibrary>();
  const bool complete = Resolve(library, "curl_global_init", curl->globalInit) &&
                        Resolve(library, "curl_easy_init", curl->easyInit) &&
                        Resolve(library, "curl_easy_setopt", curl->easySetopt) &&
                        Resolve(library, "curl_easy_getinfo", curl->easyGetinfo) &&
                        Resolve(library, "curl_easy_strerror", curl->easyStrerror) &&
                        Resolve(library, "curl_easy_cleanup", curl->easyCleanup) &&
                        Resolve(library, "curl_slist_append", curl->slistAppend) &&
                        Resolve(library, "curl_slist_free_all", curl->slistFreeAll) &&
                        Resolve(library, "curl_multi_init", curl->multiInit) &&
                        Resolve(library, "curl_multi_add_handle", curl->multiAddHandle) &&
                        Resolve(library, "curl_multi_remove_handle", curl->multiRemoveHandle) &&
                        Resolve(library, "curl_multi_perform", curl->multiPerform) &&
                        Resolve(library, "curl_multi_poll", curl->multiPoll) &&
                        Resolve(library, "curl_multi_info_read", curl->multiInfoRead) &&
                        Resolve(library, "curl_multi_cleanup", curl->multiCleanup);
  // The library stays loaded for the rest of the run, as a linked one would.
  if (!complete || curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return curl;
}

// Loaded once, on the user-interface thread that runs every exchange.
const CurlLibrary* Curl() {
  static const std::unique_ptr<CurlLibrary> curl = OpenCurl();
  return curl.get();
}

HttpFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:  // a card host name that cannot be one
      return HttpFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::NoAnswer;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpFailure::Cut;
    default:
      return HttpFailure::Other;
  }
}

HttpResult Failed(HttpFailure failure, std::string detail) {
  HttpResult result;
  result.failure = failure;
  result.detail = std::move(detail);
  return result;
}

using SteadyClock = std::chrono::steady_clock;

// State shared with the callbacks of one exchange.
struct Receiver {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  const HttpSink* sink = nullptr;
  bool stoppedBySink = false;
  std::optional<std::string> callbackFailure;  // set by a callback that ended the exchange
  std::vector<curl_socket_t> sockets;          // open, to the card or trying to reach it
};

extern "C" int NoteSocket(void* user, curl_socket_t socket, curlsocktype) {
  try {
    static_cast<Receiver*>(user)->sockets.push_back(socket);
  } catch (const std::bad_alloc&) {
    // Unwatched, its bytes show only once libcurl counts them.
  }
  return CURL_SOCKOPT_OK;
}

extern "C" int CloseSocket(void* user, curl_socket_t socket) {
  auto& sockets = static_cast<Receiver*>(user)->sockets;
  sockets.erase(std::remove(sockets.begin(), sockets.end(), socket), sockets.end());
  return close(socket);
}

// Every byte the line has carried either way, as the system counts it: the reply's head and
// any interim reply included, which libcurl's own counters leave out, and a head line that
// is still coming in counts byte by byte. Zero where the system does not say.
std::uint64_t LineBytes(const std::vector<curl_socket_t>& sockets) {
  std::uint64_t bytes = 0;
  for (const curl_socket_t socket : sockets) {
    tcp_info info{};
    socklen_t length = sizeof info;
    constexpr socklen_t kNeeded =
        offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && length >= kNeeded) {
      bytes += info.tcpi_bytes_acked + info.tcpi_bytes_received;
    }
  }
  return bytes;
}

int ResponseCode(const CurlLibrary& curl, CURL* easy) {
  long code = 0;
  if (curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return 0;
  return static_cast<int>(code);
}

extern "C" std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& receiver = *static_cast<Receiver*>(user);
  const std::size_t length = size * count;
  try {
    const std::span piece(reinterpret_cast<const std::uint8_t*>(data), length);
    if ((*receiver.sink)(ResponseCode(*receiver.curl, receiver.easy), piece)) return length;
    receiver.stoppedBySink = true;
  } catch (const std::bad_alloc&) {
    receiver.callbackFailure = "out of memory";
  } catch (...) {
    receiver.callbackFailure = "the reply could not be taken in";
  }
  return 0;  // anything but length makes libcurl end the transfer
}

class Exchange {
 public:
  Exchange(const CurlLibrary& curl, const HttpTimeouts& timeouts, std::string_view url,
           const HttpSink& sink)
      : curl_(curl), easy_(curl.easyInit()), timeouts_(timeouts), url_(url) {
    errorText_[0] = '\0';
    receiver_.curl = &curl;
    receiver_.easy = easy_;
    receiver_.sink = &sink;
    if (!easy_) return;
    // Every value passes through libcurl's variadic setter, so each has exactly the type
    // the option asks for (long, a pointer, curl_off_t).
    curl_.easySetopt(easy_, CURLOPT_URL, url_.c_str());
    curl_.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http");
    curl_.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_.easySetopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    curl_.easySetopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    // libcurl's own overall limit, connecting included. It reads 0 as no limit at all, which
    // a zero deadline is not.
    const auto totalMs = std::chrono::duration_cast<std::chrono::milliseconds>(timeouts.total);
    curl_.easySetopt(easy_, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(totalMs.count())));
    curl_.easySetopt(easy_, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_.easySetopt(easy_, CURLOPT_WRITEDATA, &receiver_);
    curl_.easySetopt(easy_, CURLOPT_SOCKOPTFUNCTION, NoteSocket);
    curl_.easySetopt(easy_, CURLOPT_SOCKOPTDATA, &receiver_);
    curl_.easySetopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_.easySetopt(easy_, CURLOPT_CLOSESOCKETDATA, &receiver_);
  }
  ~Exchange() {
    if (easy_) curl_.easyCleanup(easy_);
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  CURL* easy() const { return easy_; }
  void ExpectUpload(std::uint64_t size) { uploadSize_ = size; }

  HttpResult Perform(const HttpWatch& watch) {
    if (!easy_) return Failed(HttpFailure::Other, "the HTTP client could not be started");
    CURLM* multi = curl_.multiInit();
    if (!multi) return Failed(HttpFailure::Other, "the HTTP client could not be started");
    if (curl_.multiAddHandle(multi, easy_) != CURLM_OK) {
      curl_.multiCleanup(multi);
      return Failed(HttpFailure::Other, "the HTTP client could not be started");
    }
    HttpResult result = Run(multi, watch);
    result.status = ResponseCode(curl_, easy_);
    // Taking the handle out closes its connection (reuse is forbidden), so a cancelled or
    // stalled exchange leaves nothing open behind it.
    curl_.multiRemoveHandle(multi, easy_);
    curl_.multiCleanup(multi);
    return result;
  }

 private:
  // Drives the exchange in short steps rather than in one blocking call, so the watch can
  // keep a window alive and stop the exchange, and a silent line is noticed. libcurl's own
  // low-speed check averages over several seconds, so bytes sent at the start would keep a
  // dead connection alive well past the limit; this measures from the last byte that moved,
  // whatever it belonged to: a card still sending its head slowly is not a silent one.
  HttpResult Run(CURLM* multi, const HttpWatch& watch) {
    std::uint64_t moved = 0;
    auto lastMove = SteadyClock::now();
    while (true) {
      int running = 0;
      if (curl_.multiPerform(multi, &running) != CURLM_OK) {
        return Failed(HttpFailure::Other, "the HTTP client failed");
      }
      if (running == 0) break;
      const HttpProgress progress = Progress();
      const auto now = SteadyClock::now();
      const std::uint64_t activity = progress.bytes + LineBytes(receiver_.sockets);
      if (activity != moved) {
        moved = activity;
        lastMove = now;
      } else if (now - lastMove >= timeouts_.stall) {
        return Failed(HttpFailure::NoAnswer,
                      "no data moved in " + std::to_string(timeouts_.stall.count()) + " s");
      }
      if (watch && !watch(progress)) return Failed(HttpFailure::Cancelled, "cancelled");
      curl_.multiPoll(multi, nullptr, 0, static_cast<int>(kHttpWatchInterval.count()), nullptr);
    }

    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_.multiInfoRead(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
        code = message->data.result;
      }
    }
    if (receiver_.callbackFailure) {
      return Failed(HttpFailure::Other, std::move(*receiver_.callbackFailure));
    }
    if (code == CURLE_WRITE_ERROR && receiver_.stoppedBySink) return {};  // it had all it wanted
    if (code != CURLE_OK) {
      return Failed(FailureOf(code), errorText_[0] != '\0' ? std::string(errorText_)
                                                           : std::string(curl_.easyStrerror(code)));
    }
    return {};
  }

  HttpProgress Progress() const {
    curl_off_t down = 0;
    curl_off_t up = 0;
    curl_off_t length = -1;
    curl_.easyGetinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_.easyGetinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &up);
    HttpProgress progress{.bytes = static_cast<std::uint64_t>(std::max<curl_off_t>(0, down) +
                                                              std::max<curl_off_t>(0, up))};
    if (uploadSize_) {
      progress.total = *uploadSize_;
    } else if (curl_.easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
               length >= 0) {
      progress.total = static_cast<std::uint64_t>(length);
    }
    return progress;
  }

  const CurlLibrary& curl_;
  CURL* easy_;
  HttpTimeouts timeouts_;
  std::string url_;
  std::optional<std::uint64_t> uploadSize_;
  Receiver receiver_;
  char errorText_[CURL_ERROR_SIZE];
};

HttpResult OutOfMemory() { return Failed(HttpFailure::Other, "out of memory"); }

HttpResult NoLibrary() { return Failed(HttpFailure::Other, "libcurl could not be loaded"); }

}  // namespace

HttpResult CurlHttpClient::Get(std::string_view url, const HttpSink& sink, const HttpWatch& watch) {
  try {
    const CurlLibrary* curl = Curl();
    if (!curl) return NoLibrary();
    Exchange exchange(*curl, timeouts_, url, sink);
    if (exchange.easy()) curl->easySetopt(exchange.easy(), CURLOPT_HTTPGET, 1L);
    return exchange.Perform(watch);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

HttpResult CurlHttpClient::Post(std::string_view url, std::string_view headerLine,
                                std::span<const std::uint8_t> body, const HttpSink& sink,
                                const HttpWatch& watch) {
  try {
    const CurlLibrary* curl = Curl();
    if (!curl) return NoLibrary();
    // An empty "Expect:" keeps libcurl from asking for 100-continue, which the card does not
    // answer.
    const std::string line(headerLine);
    curl_slist* list = nullptr;
    for (const char* text : {line.c_str(), "Expect:"}) {
      curl_slist* grown = curl->slistAppend(list, text);
      if (!grown) {
        curl->slistFreeAll(list);
        return OutOfMemory();
      }
      list = grown;
    }
    // Must outlive the exchange that points at it.
    const std::unique_ptr<curl_slist, decltype(curl->slistFreeAll)> headers(list,
                                                                            curl->slistFreeAll);

    Exchange exchange(*curl, timeouts_, url, sink);
    if (CURL* easy = exchange.easy()) {
      // A null body pointer would make libcurl read the body from its read callback instead.
      static const char kNoBody[] = "";
      const char* data = body.empty() ? kNoBody : reinterpret_cast<const char*>(body.data());
      curl->easySetopt(easy, CURLOPT_POST, 1L);
      curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl->easySetopt(easy, CURLOPT_POSTFIELDS, data);
      curl->easySetopt(easy, CURLOPT_HTTPHEADER, headers.get());
      exchange.ExpectUpload(body.size());
    }
    return exchange.Perform(watch);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

}  // namespace zelvan::platform
