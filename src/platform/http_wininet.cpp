#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http.h"
#include "platform/http_url.h"

namespace zelvan::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// No proxy, no cookie, no cached copy, no dialog, no redirect followed and no log-in tried: the
// card is asked directly, and its own reply is what the caller sees.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES |
                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                INTERNET_FLAG_NO_AUTH;

// Body bytes handed to WinINet per write, and asked of it per read. A write is how an upload's
// progress is seen, so it stays small next to the largest file the card takes.
constexpr DWORD kPieceSize = 16 * 1024;

// WinINet's connect limit is set a little past ours, so our clock decides that a connection
// did not come in time (WinINet would call it unreachable).
constexpr milliseconds kConnectMargin{1000};

// How long a caller that gives up waits for the exchange's thread to show where it is: inside a
// call, whose handles the caller then closes, or done with its handles. Either comes at once
// unless the system stalls the thread.
constexpr milliseconds kLetGoWait{500};

HttpResult Failed(HttpFailure failure, std::string detail) {
  HttpResult result;
  result.failure = failure;
  result.detail = std::move(detail);
  return result;
}

// The system's code page (CP_ACP), which WinINet reads a request path in. The upload
// folder's Japanese name travels as CP932 bytes, which come through unchanged where that is
// code page 932, as on the Japanese Windows the robot's owners use. Elsewhere a trail byte
// 0x5C would turn into a slash, and the file would land in another folder; such a path is
// not sent at all.
std::optional<std::u16string> DecodeAnsi(std::string_view bytes) {
  const int size = static_cast<int>(bytes.size());
  const int wideSize =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (wideSize <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), wideSize);
  return std::u16string(wide.begin(), wide.end());
}

std::string EncodeAnsi(std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  const int wideSize = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

constexpr CodePageConversions kSystemCodePage{DecodeAnsi, EncodeAnsi};

HttpFailure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_INVALID_URL:
      return HttpFailure::Unreachable;
    case ERROR_INTERNET_TIMEOUT:
    case WSAETIMEDOUT:
      return HttpFailure::NoAnswer;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:  // closed before a reply came
    case WSAECONNRESET:
    case WSAECONNABORTED:
      return HttpFailure::Cut;
    default:
      return HttpFailure::Other;
  }
}

// What one exchange knows, shared between the caller and the thread that runs WinINet's
// blocking calls. The thread keeps it alive on its own: an exchange the caller stopped waiting
// for ends on that thread, touching nothing of the caller's.
struct Exchange {
  // Set before the thread starts; read-only after.
  HttpTarget target;
  bool post = false;
  std::string headerLine;
  std::vector<std::uint8_t> body;  // a copy: the caller's bytes may be gone before the thread
  HttpTimeouts timeouts;

  std::mutex mutex;
  std::condition_variable changed;
  // Written by the thread (and WinINet's status callback on it), under mutex.
  bool connected = false;
  bool awaitingHead = false;  // in the call that ends by reading the reply's head
  bool finished = false;
  std::uint64_t activity = 0;  // grows with every step on the line, headers included
  std::uint64_t sent = 0;      // body bytes written
  std::uint64_t received = 0;  // body bytes read
  std::optional<std::uint64_t> length;
  int status = 0;
  std::deque<std::vector<std::uint8_t>> pieces;  // read, not yet handed to the sink
  std::optional<HttpFailure> failure;
  std::string detail;
  // Written by the caller, under mutex.
  bool abandoned = false;
  // The thread's own: the call that read the reply's head lasted the whole receive limit.
  bool headOverdue = false;

  // The request, connection and session handles, in the order they close in. Exactly one side
  // closes them: the caller that gives up while a call of the thread's is under way, which
  // breaks that call off, or else the thread once it has stopped calling. WinINet holds a
  // handle through a call running on it, so the value is not handed out again before the
  // call returns, and a thread that finds its handles taken makes no further call with them.
  // No lock is held across a close, which may call back.
  enum Slot { kRequest, kConnection, kSession };
  std::mutex handleMutex;
  std::condition_variable handlesChanged;
  std::array<HINTERNET, 3> handles{};
  bool inCall = false;    // a status callback has shown a call under way on them
  bool givenUp = false;   // the caller stopped waiting
  bool released = false;  // closed or being closed; nobody calls with them any more

  bool Abandoned() {
    const std::lock_guard lock(mutex);
    return abandoned;
  }
  template <class Change>
  void Notify(const Change& change) {
    {
      const std::lock_guard lock(mutex);
      change();
    }
    changed.notify_all();
  }
  void Fail(HttpFailure kind, std::string text) {
    Notify([&] {
      if (!failure) {
        failure = kind;
        detail = std::move(text);
      }
    });
  }
  void FailWith(const char* call, DWORD error) {
    Fail(FailureOf(error), std::string(call) + " failed (error " + std::to_string(error) + ")");
  }

  // The thread keeps a handle it opened; false when it is not to go on with it.
  bool Hold(Slot slot, HINTERNET handle) {
    const bool abandonedNow = Abandoned();
    const std::lock_guard lock(handleMutex);
    handles[slot] = handle;
    return !abandonedNow && !givenUp && !released;
  }
  // Called from inside a call on the handles, by WinINet's status callback.
  void CallUnderWay() {
    {
      const std::lock_guard lock(handleMutex);
      inCall = true;
    }
    handlesChanged.notify_all();
  }
  // After each call on the request: false when the caller took the handles meanwhile.
  bool CallReturned() {
    const std::lock_guard lock(handleMutex);
    inCall = false;
    return !released;
  }
  // Where the thread goes on only if the caller still waits for it.
  bool GoOn() { return CallReturned() && !Abandoned(); }

  // The thread's last step: closes whatever handles the caller did not take.
  void ReleaseHandles() {
    std::array<HINTERNET, 3> taken{};
    {
      const std::lock_guard lock(handleMutex);
      std::swap(taken, handles);
      released = true;
    }
    handlesChanged.notify_all();
    Close(taken);
  }
  // The caller gives up. A call under way is broken off by closing its handles, which closes
  // its connection with it (on Windows; Wine's WinINet keeps a call's connection until the
  // call returns, at its receive limit at the latest); a thread between calls closes them
  // itself at its next step.
  void LetGo() {
    std::array<HINTERNET, 3> taken{};
    {
      std::unique_lock lock(handleMutex);
      givenUp = true;
      handlesChanged.wait_for(lock, kLetGoWait, [this] { return inCall || released; });
      if (released || !inCall) return;
      std::swap(taken, handles);
      released = true;
    }
    Close(taken);
  }

 private:
  static void Close(const std::array<HINTERNET, 3>& taken) {
    for (const HINTERNET handle : taken) {
      if (handle) InternetCloseHandle(handle);
    }
  }
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
  if (context == 0) return;
  auto& exchange = *reinterpret_cast<Exchange*>(context);
  switch (status) {
    case INTERNET_STATUS_RESOLVING_NAME:
    case INTERNET_STATUS_NAME_RESOLVED:
    case INTERNET_STATUS_CONNECTING_TO_SERVER:
    case INTERNET_STATUS_SENDING_REQUEST:
    case INTERNET_STATUS_RECEIVING_RESPONSE:
      break;
    case INTERNET_STATUS_CONNECTED_TO_SERVER:
      exchange.Notify([&] {
        exchange.connected = true;
        ++exchange.activity;
      });
      break;
    case INTERNET_STATUS_REQUEST_SENT:
    case INTERNET_STATUS_RESPONSE_RECEIVED:
      exchange.Notify([&] { ++exchange.activity; });
      break;
    default:
      return;
  }
  // Each of these comes from inside a call on the request, on the exchange's thread.
  exchange.CallUnderWay();
}

void SetTimeout(HINTERNET handle, DWORD option, milliseconds limit) {
  DWORD value = static_cast<DWORD>(
      std::clamp<milliseconds::rep>(limit.count(), 1, std::numeric_limits<DWORD>::max() / 2));
  InternetSetOptionA(handle, option, &value, sizeof value);
}

// WinINet's own limits are ours. They judge the call that reads the reply's head, whose bytes
// this side cannot see (WinINet's limit counts from the last byte the line carried, as ours
// does), and they end a call we no longer wait for no later than we gave up on it at a time-out,
// also where closing its handles does not break it off (Wine's WinINet holds the connection
// until the call returns).
milliseconds SilenceLimit(const HttpTimeouts& timeouts) {
  return std::min<milliseconds>(timeouts.stall, timeouts.total);
}

void SetTimeouts(HINTERNET request, const HttpTimeouts& timeouts) {
  const milliseconds silence = SilenceLimit(timeouts);
  SetTimeout(request, INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.connect + kConnectMargin);
  SetTimeout(request, INTERNET_OPTION_SEND_TIMEOUT, silence);
  SetTimeout(request, INTERNET_OPTION_RECEIVE_TIMEOUT, silence);
}

// The call that ends by reading the reply's head: the head's bytes, and any interim reply's,
// come in inside it, so only WinINet's receive limit can tell a slow card from a silent one.
// Wine's WinINet reports a head that stopped coming at its receive limit as a connection
// broken off (HttpSendRequest) or as a reply without a status (HttpEndRequest); a call that
// lasted at least that long ran into the limit.
template <class Call>
BOOL AwaitingHead(Exchange& exchange, const Call& call) {
  exchange.Notify([&] { exchange.awaitingHead = true; });
  const auto start = SteadyClock::now();
  const BOOL done = call();
  DWORD error = GetLastError();
  exchange.headOverdue = SteadyClock::now() - start >= SilenceLimit(exchange.timeouts);
  if (!done && error == ERROR_INTERNET_CONNECTION_ABORTED && exchange.headOverdue) {
    error = ERROR_INTERNET_TIMEOUT;
  }
  exchange.Notify([&] {
    exchange.awaitingHead = false;
    ++exchange.activity;
  });
  SetLastError(error);
  return done;
}

bool SendRequest(Exchange& exchange, HINTERNET request) {
  const auto context = reinterpret_cast<DWORD_PTR>(&exchange);
  if (!exchange.post) {
    const BOOL sent =
        AwaitingHead(exchange, [&] { return HttpSendRequestA(request, nullptr, 0, nullptr, 0); });
    const DWORD error = GetLastError();
    if (!exchange.GoOn()) return false;
    if (!sent) exchange.FailWith("HttpSendRequest", error);
    return sent;
  }
  const std::string& line = exchange.headerLine;
  if (!line.empty() &&
      !HttpAddRequestHeadersA(request, line.c_str(), static_cast<DWORD>(line.size()),
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
    exchange.FailWith("HttpAddRequestHeaders", GetLastError());
    return false;
  }
  // The body goes out piece by piece after the head, which announces its whole length, so
  // the progress window sees it move and a card that stops taking it is noticed.
  INTERNET_BUFFERSA buffers{};
  buffers.dwStructSize = sizeof buffers;
  buffers.dwBufferTotal = static_cast<DWORD>(exchange.body.size());
  const BOOL started = HttpSendRequestExA(request, &buffers, nullptr, 0, context);
  DWORD error = GetLastError();
  if (!exchange.GoOn()) return false;
  if (!started) {
    exchange.FailWith("HttpSendRequestEx", error);
    return false;
  }
  std::size_t offset = 0;
  while (offset < exchange.body.size()) {
    const DWORD piece =
        static_cast<DWORD>(std::min<std::size_t>(kPieceSize, exchange.body.size() - offset));
    DWORD written = 0;
    const BOOL wrote = InternetWriteFile(request, exchange.body.data() + offset, piece, &written);
    error = GetLastError();
    if (!exchange.GoOn()) return false;
    if (!wrote) {
      exchange.FailWith("InternetWriteFile", error);
      return false;
    }
    if (written == 0) {
      exchange.Fail(HttpFailure::Cut, "the card took no more of the body");
      return false;
    }
    offset += written;
    exchange.Notify([&] {
      exchange.sent = offset;
      ++exchange.activity;
    });
  }
  const BOOL ended =
      AwaitingHead(exchange, [&] { return HttpEndRequestA(request, nullptr, 0, context); });
  error = GetLastError();
  if (!exchange.GoOn()) return false;
  if (!ended) exchange.FailWith("HttpEndRequest", error);
  return ended;
}

std::optional<std::uint64_t> ContentLength(HINTERNET request) {
  char text[32] = {};
  DWORD size = sizeof text - 1;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  if (size == 0) return std::nullopt;
  for (DWORD i = 0; i < size; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  return value;
}

void ReadReply(Exchange& exchange, HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    exchange.FailWith("HttpQueryInfo", GetLastError());
    return;
  }
  if (status == 0) {
    // WinINet takes a connection that closed without a word for a reply with no status.
    if (exchange.headOverdue) {
      exchange.Fail(HttpFailure::NoAnswer, "no reply within the receive limit");
    } else {
      exchange.Fail(HttpFailure::Cut, "the connection closed before the card replied");
    }
    return;
  }
  const std::optional<std::uint64_t> length = ContentLength(request);
  exchange.Notify([&] {
    exchange.status = static_cast<int>(status);
    exchange.length = length;
  });
  std::uint64_t received = 0;
  while (true) {
    // A read waits until its buffer is full; asking first what has come makes each byte
    // count as soon as it arrives, so a slow card is not taken for a silent one.
    DWORD available = 0;
    const BOOL asked = InternetQueryDataAvailable(request, &available, 0, 0);
    DWORD error = GetLastError();
    if (!exchange.GoOn()) return;
    if (!asked) {
      exchange.FailWith("InternetQueryDataAvailable", error);
      return;
    }
    if (available == 0) break;
    const DWORD want = std::min(available, kPieceSize);
    std::vector<std::uint8_t> piece(want);
    DWORD got = 0;
    const BOOL read = InternetReadFile(request, piece.data(), want, &got);
    error = GetLastError();
    if (!exchange.GoOn()) return;
    if (!read) {
      exchange.FailWith("InternetReadFile", error);
      return;
    }
    if (got == 0) break;
    piece.resize(got);
    received += got;
    exchange.Notify([&] {
      exchange.received = received;
      ++exchange.activity;
      exchange.pieces.push_back(std::move(piece));
    });
  }
  // WinINet ends a reply quietly when the connection closes early; the length the card
  // announced tells a cut reply from a whole one.
  if (length && received < *length) {
    exchange.Fail(HttpFailure::Cut, "the connection closed after " + std::to_string(received) +
                                        " of " + std::to_string(*length) + " bytes");
  }
}

// The exchange on its own thread: a session of its own, opened here and closed here or by a
// caller that gives up.
void Run(Exchange& exchange) {
  struct ReleaseAtEnd {
    Exchange& exchange;
    ~ReleaseAtEnd() { exchange.ReleaseHandles(); }
  } releaseAtEnd{exchange};
  const auto context = reinterpret_cast<DWORD_PTR>(&exchange);
  const HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!session) return exchange.FailWith("InternetOpen", GetLastError());
  if (!exchange.Hold(Exchange::kSession, session)) return;
  InternetSetStatusCallbackA(session, OnStatus);
  const HINTERNET connection =
      InternetConnectA(session, exchange.target.host.c_str(), exchange.target.port, nullptr,
                       nullptr, INTERNET_SERVICE_HTTP, 0, context);
  if (!connection) return exchange.FailWith("InternetConnect", GetLastError());
  if (!exchange.Hold(Exchange::kConnection, connection)) return;
  const HINTERNET request = HttpOpenRequestA(connection, exchange.post ? "POST" : "GET",
                                             exchange.target.pathAndQuery.c_str(), "HTTP/1.1",
                                             nullptr, nullptr, kRequestFlags, context);
  if (!request) return exchange.FailWith("HttpOpenRequest", GetLastError());
  if (!exchange.Hold(Exchange::kRequest, request)) return;
  SetTimeouts(request, exchange.timeouts);
  if (SendRequest(exchange, request)) {
    exchange.Notify([&] { exchange.connected = true; });
    ReadReply(exchange, request);
  }
}

// Waits for the exchange on the calling thread: hands the body to the sink, calls the watch at
// least every kHttpWatchInterval, and keeps our three limits.
class Waiter {
 public:
  Waiter(std::shared_ptr<Exchange> exchange, const HttpSink& sink, const HttpWatch& watch)
      : exchange_(std::move(exchange)), sink_(sink), watch_(watch) {}

  HttpResult Wait() {
    Exchange& exchange = *exchange_;
    const HttpTimeouts& timeouts = exchange.timeouts;
    const auto start = SteadyClock::now();
    auto lastMove = start;
    std::uint64_t activity = 0;
    std::unique_lock lock(exchange.mutex);
    while (true) {
      // The body goes to the sink on this thread, as the caller expects of a blocking call.
      while (!exchange.pieces.empty()) {
        std::vector<std::uint8_t> piece = std::move(exchange.pieces.front());
        exchange.pieces.pop_front();
        const int status = exchange.status;
        lock.unlock();
        const bool more = sink_(status, piece);
        lock.lock();
        if (!more) return Stop({}, status);  // it had all it wanted
      }
      if (exchange.finished) {
        if (exchange.failure) {
          HttpResult result = Failed(*exchange.failure, exchange.detail);
          result.status = exchange.status;
          return result;
        }
        HttpResult result;
        result.status = exchange.status;
        return result;
      }
      const auto now = SteadyClock::now();
      if (exchange.activity != activity) {
        activity = exchange.activity;
        lastMove = now;
      }
      if (!exchange.connected && now - start >= timeouts.connect) {
        return Stop(Failed(HttpFailure::NoAnswer,
                           "no connection in " + std::to_string(timeouts.connect.count()) + " ms"),
                    0);
      }
      // While the head comes in, WinINet's receive limit keeps the stall rule (SetTimeouts).
      if (exchange.connected && !exchange.awaitingHead && now - lastMove >= timeouts.stall) {
        return Stop(Failed(HttpFailure::NoAnswer,
                           "no data moved in " + std::to_string(timeouts.stall.count()) + " s"),
                    exchange.status);
      }
      if (now - start >= timeouts.total) {
        return Stop(Failed(HttpFailure::NoAnswer,
                           "no reply within " + std::to_string(timeouts.total.count()) + " s"),
                    exchange.status);
      }
      if (watch_) {
        const HttpProgress progress = Progress(exchange);
        const int status = exchange.status;
        lock.unlock();
        const bool goOn = watch_(progress);
        lock.lock();
        if (!goOn) return Stop(Failed(HttpFailure::Cancelled, "cancelled"), status);
        if (!exchange.pieces.empty() || exchange.finished) continue;
      }
      exchange.changed.wait_for(lock, kHttpWatchInterval);
    }
  }

 private:
  // Lets go of an exchange that is still under way: its thread stops at its next step, and
  // Perform breaks off a call it is blocked in.
  HttpResult Stop(HttpResult result, int status) {
    exchange_->abandoned = true;
    result.status = status;
    return result;
  }

  static HttpProgress Progress(const Exchange& exchange) {
    HttpProgress progress{.bytes = exchange.sent + exchange.received};
    if (exchange.post) {
      progress.total = exchange.body.size();
    } else {
      progress.total = exchange.length;
    }
    return progress;
  }

  std::shared_ptr<Exchange> exchange_;
  const HttpSink& sink_;
  const HttpWatch& watch_;
};

HttpResult Perform(std::shared_ptr<Exchange> exchange, const HttpSink& sink,
                   const HttpWatch& watch) {
  std::thread thread([exchange] {
    try {
      Run(*exchange);
    } catch (const std::bad_alloc&) {
      exchange->Fail(HttpFailure::Other, "out of memory");
    }
    exchange->Notify([&] { exchange->finished = true; });
  });
  HttpResult result;
  try {
    result = Waiter(exchange, sink, watch).Wait();
  } catch (const std::bad_alloc&) {
    result = Failed(HttpFailure::Other, "out of memory");
  } catch (...) {
    result = Failed(HttpFailure::Other, "the reply could not be taken in");
  }
  bool finished = false;
  {
    const std::lock_guard lock(exchange->mutex);
    exchange->abandoned = true;
    finished = exchange->finished;
  }
  if (finished) {
    thread.join();
  } else {
    // The connection goes now, not when the thread's call would have returned; the thread
    // ends as soon as its call does.
    exchange->LetGo();
    thread.detach();
  }
  return result;
}

HttpResult Start(const HttpTimeouts& timeouts, std::string_view url, bool post,
                 std::string_view headerLine, std::span<const std::uint8_t> body,
                 const HttpSink& sink, const HttpWatch& watch) {
  try {
    std::optional<HttpTarget> target = SplitHttpUrl(url);
    if (!target) {
      // A card host name that cannot be one.
      return Failed(HttpFailure::Unreachable, "not an http:// address: " + std::string(url));
    }
    if (!GoesOutUnchanged(target->pathAndQuery, kSystemCodePage)) {
      return Failed(HttpFailure::Other,
                    "the request path cannot be sent unchanged in this system's code page");
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->target = std::move(*target);
    exchange->post = post;
    exchange->headerLine = std::string(headerLine);
    exchange->body.assign(body.begin(), body.end());
    exchange->timeouts = timeouts;
    return Perform(std::move(exchange), sink, watch);
  } catch (const std::bad_alloc&) {
    return Failed(HttpFailure::Other, "out of memory");
  } catch (const std::system_error&) {
    return Failed(HttpFailure::Other, "the HTTP client could not be started");
  }
}

}  // namespace

HttpResult WinInetHttpClient::Get(std::string_view url, const HttpSink& sink,
                                  const HttpWatch& watch) {
  return Start(timeouts_, url, false, {}, {}, sink, watch);
}

HttpResult WinInetHttpClient::Post(std::string_view url, std::string_view headerLine,
                                   std::span<const std::uint8_t> body, const HttpSink& sink,
                                   const HttpWatch& watch) {
  return Start(timeouts_, url, true, headerLine, body, sink, watch);
}

}  // namespace zelvan::platform
