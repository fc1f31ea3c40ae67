#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::card::testing {

// One request as the fake card received it.
struct WireRequest {
  std::string head;  // request line and header lines, up to and with the blank line
  std::string body;
  std::string RequestLine() const { return head.substr(0, head.find("\r\n")); }
};

// One connection as the card saw it: when it was accepted and when it ended (either side
// ending it), on the system clock, which the card and the test read alike.
struct CardConnection {
  std::chrono::system_clock::time_point opened;
  std::optional<std::chrono::system_clock::time_point> closed;  // none while it is open
};

// Runs tools/fake-card as a child process on a free port of 127.0.0.1, serving a fresh
// temporary folder and logging every request, and stops it when destroyed. A Windows build
// runs under Wine and starts the Linux fake card, which it reaches through Wine's drive
// mapping of the Linux file system.
class FakeCardProcess {
 public:
  explicit FakeCardProcess(std::vector<std::string> misbehaviours = {});
  ~FakeCardProcess();
  FakeCardProcess(const FakeCardProcess&) = delete;
  FakeCardProcess& operator=(const FakeCardProcess&) = delete;

  // False when the card did not come up; the constructor has then recorded a test failure.
  bool running() const { return port_ != 0; }
  // "127.0.0.1:PORT", what ZELVAN_CARD_HOST would hold.
  std::string HostAndPort() const;

  // relative: a UTF-8 path below the card's root, "/" between folders.
  void PutFile(std::string_view relative, std::string_view bytes) const;
  std::optional<std::string> StoredFile(std::string_view relative) const;
  std::vector<WireRequest> Requests() const;
  // How many times a client hung up on a request the card held unanswered (hang, hang-post).
  std::size_t HeldConnectionsClosed() const;
  // Every connection the card accepted, in the order it accepted them.
  std::vector<CardConnection> Connections() const;
  // Waits, up to limit, until that count reaches count; the card notices within a poll step.
  bool WaitForHeldConnectionsClosed(std::size_t count,
                                    std::chrono::seconds limit = std::chrono::seconds(10)) const;

 private:
  struct Log {
    std::vector<WireRequest> requests;
    std::size_t heldConnectionsClosed = 0;
    std::vector<CardConnection> connections;
  };
  Log ReadLog() const;

  std::filesystem::path folder_;
  std::filesystem::path root_;
  std::filesystem::path log_;
#ifdef _WIN32
  // Wine gives a Windows program no handle on a Linux child: the card is told to stop through
  // a file, and says it has stopped by removing its port file.
  std::filesystem::path portFile_;
  std::filesystem::path stopFile_;
#else
  long pid_ = -1;
#endif
  unsigned port_ = 0;
};

std::vector<std::uint8_t> Bytes(std::string_view text);

// Sends the HTTP client straight to 127.0.0.1 whatever proxy the environment names; a test
// that talks to a local server of its own calls this before its first exchange.
void BypassProxies();

}  // namespace zelvan::card::testing
