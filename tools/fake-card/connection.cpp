/*
 * Wraps one accepted socket and keeps everything received in raw_. ReadHead records where the head
 * ends, and ReadBody waits until enough bytes follow that point, so ReadHead must run first. Every
 * wait polls or sleeps in 100 ms steps and checks stopping_ between them. Send loops until all the
 * bytes are written. The destructor closes the descriptor.
 */
#include "connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace fakecard {
namespace {

constexpr int kPollStepMs = 100;

}  // namespace

Connection::~Connection() { close(fd_); }

bool Connection::ReceiveSome() {
  while (!stopping_) {
    pollfd entry{fd_, POLLIN, 0};
    // The timeout lets the loop recheck stopping_ every 100 ms; a timeout or an EINTR goes round
    // again.
    const int ready = poll(&entry, 1, kPollStepMs);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char buffer[16384];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the client closed. Any error other than EINTR also ends the read.
    if (got <= 0) return false;
    raw_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  return false;
}

bool Connection::ReadHead(std::size_t limit) {
  while (true) {
    const std::size_t end = raw_.find("\r\n\r\n");
    if (end != std::string::npos) {
      headLength_ = end + 4;
      return true;
    }
    // The limit is checked only after a search fails, so raw_ can pass it by up to one 16384-byte
    // read before this returns false.
    if (raw_.size() > limit || !ReceiveSome()) return false;
  }
}

bool Connection::ReadBody(std::size_t length) {
  // Bytes that arrived with the head already count toward length, and any bytes beyond length stay
  // in raw_.
  while (raw_.size() - headLength_ < length) {
    if (!ReceiveSome()) return false;
  }
  return true;
}

bool Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
    const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool Connection::Pause(std::chrono::milliseconds length) {
  const auto end = std::chrono::steady_clock::now() + length;
  while (!stopping_) {
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        left, std::chrono::milliseconds(kPollStepMs)));
  }
  return false;
}

void Connection::WaitForClientToLeave() {
  // The bytes received here are still appended to raw_.
  while (ReceiveSome()) {
  }
}

}  // namespace fakecard
