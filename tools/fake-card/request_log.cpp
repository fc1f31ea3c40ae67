/*
 * Writes the log's records through one descriptor shared by every connection thread. Each record
 * is built whole first, then written while holding the mutex, so records never interleave. Until
 * Open succeeds the descriptor stays -1 and every write does nothing.
 */
#include "request_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace fakecard {
namespace {

// Loops over partial writes and retries on EINTR; any other error, or a write of zero, silently
// drops the rest of the record.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

RequestLog::~RequestLog() {
  if (fd_ >= 0) close(fd_);
}

bool RequestLog::Open(const std::filesystem::path& file) {
  // O_TRUNC empties a log left from an earlier run; O_APPEND puts each write at the end.
  fd_ = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void RequestLog::Write(std::string_view raw) {
  if (fd_ < 0) return;
  // One write per record keeps a reader that looks while requests arrive from seeing half
  // of one.
  const std::string record =
      "#request " + std::to_string(raw.size()) + "\n" + std::string(raw) + "\n";
  const std::lock_guard lock(mutex_);
  WriteAll(fd_, record);
}

void RequestLog::WriteClosed() {
  if (fd_ < 0) return;
  const std::lock_guard lock(mutex_);
  WriteAll(fd_, "#closed\n");
}

void RequestLog::WriteConnection(std::uint64_t connection, std::string_view event) {
  if (fd_ < 0) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const std::string line = "#connection " + std::to_string(connection) + " " + std::string(event) +
                           " " + std::to_string(now.count()) + "\n";
  const std::lock_guard lock(mutex_);
  WriteAll(fd_, line);
}

}  // namespace fakecard
