#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace fakecard {

// Appends each request's raw bytes to a file, after a line "#request N" that gives their
// length, so a reader can cut the file back into requests even when they hold line breaks or
// zero bytes. A line "#closed" notes that a client hung up on a request the card was holding
// unanswered, which shows that a cancelled transfer really let go of its connection. Lines
// "#connection C opened MS" and "#connection C closed MS" say when each connection began and
// ended, in milliseconds since 1970 on the system clock, which a client in another process
// (a Windows program under Wine too) reads as well: a test sees how long after it gave up on
// an exchange its connection was still open.
class RequestLog {
 public:
  RequestLog() = default;
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Starts an empty log at file. False when it cannot be created.
  bool Open(const std::filesystem::path& file);
  void Write(std::string_view raw);
  void WriteClosed();
  // event: "opened" or "closed"; the time is taken here.
  void WriteConnection(std::uint64_t connection, std::string_view event);

 private:
  std::mutex mutex_;
  int fd_ = -1;
};

}  // namespace fakecard
