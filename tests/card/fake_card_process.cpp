/*
 * Lets a test reach the fake card's side: files are put and read straight under root_, and the
 * card's request log is parsed back into requests, connections and a count of held connections
 * closed. ReadLog reparses the whole log on each call, so Requests, Connections and
 * HeldConnectionsClosed each see it as it stood at that moment. The log holds "#closed" lines,
 * "#connection" lines, and "#request N" lines each followed by N raw bytes and one more byte.
 */
#include "fake_card_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace zelvan::card::testing {
namespace {

constexpr std::string_view kClosedLine = "#closed";
constexpr std::string_view kConnectionPrefix = "#connection ";

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The card keeps its files under UTF-8 names; a Windows path reads a narrow string in the
// system's code page instead, so the name is handed over as UTF-8 explicitly.
std::filesystem::path Relative(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Takes "C opened MS" or "C closed MS" of a "#connection" line into connections, where
// connection C (counted from 1) stands at C - 1. False when the line is not one of these.
bool ReadConnectionEvent(std::string_view text, std::vector<CardConnection>& connections) {
  std::istringstream in{std::string(text)};
  std::size_t number = 0;
  std::string event;
  long long ms = 0;
  // Connections are counted from 1, so a zero number is refused before number - 1 indexes the
  // vector. Example: "3 opened 5000" on an empty vector resizes it to 3 and sets
  // connections[2].opened to 5 s past the clock's epoch.
  if (!(in >> number >> event >> ms) || number == 0) return false;
  const std::chrono::system_clock::time_point at{std::chrono::milliseconds(ms)};
  if (event == "opened") {
    if (connections.size() < number) connections.resize(number);
    connections[number - 1].opened = at;
    return true;
  }
  if (event != "closed" || connections.size() < number) return false;
  connections[number - 1].closed = at;
  return true;
}

}  // namespace

std::string FakeCardProcess::HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

void FakeCardProcess::PutFile(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path file = root_ / Relative(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> FakeCardProcess::StoredFile(std::string_view relative) const {
  const std::filesystem::path file = root_ / Relative(relative);
  // A missing path, or a folder in the file's place, gives nullopt rather than an empty string, so
  // an absent file stays distinct from an empty one.
  if (!std::filesystem::is_regular_file(file)) return std::nullopt;
  return ReadWholeFile(file);
}

FakeCardProcess::Log FakeCardProcess::ReadLog() const {
  const std::string log = ReadWholeFile(log_);
  Log read;
  std::size_t pos = 0;
  while (pos < log.size()) {
    const std::size_t lineEnd = log.find('\n', pos);
    // The compare covers the whole line, so only a line that is exactly "#closed" counts; a last
    // line without its newline falls through to the malformed case.
    if (lineEnd != std::string::npos && log.compare(pos, lineEnd - pos, kClosedLine) == 0) {
      ++read.heldConnectionsClosed;
      pos = lineEnd + 1;
      continue;
    }
    if (lineEnd != std::string::npos &&
        log.compare(pos, kConnectionPrefix.size(), kConnectionPrefix) == 0) {
      const std::size_t from = pos + kConnectionPrefix.size();
      if (!ReadConnectionEvent(std::string_view(log).substr(from, lineEnd - from),
                               read.connections)) {
        ADD_FAILURE() << "the request log has a malformed connection line at byte " << pos;
        break;
      }
      pos = lineEnd + 1;
      continue;
    }
    const std::string_view prefix = "#request ";
    if (lineEnd == std::string::npos || log.compare(pos, prefix.size(), prefix) != 0) {
      ADD_FAILURE() << "the request log is malformed at byte " << pos;
      break;
    }
    // Example: "#request 5\nGET /\n" gives length 5 and raw "GET /", and pos lands just past the
    // newline after those 5 bytes.
    const std::size_t length = std::stoul(log.substr(pos + prefix.size(), lineEnd - pos));
    const std::string raw = log.substr(lineEnd + 1, length);
    pos = lineEnd + 1 + length + 1;
    const std::size_t headEnd = raw.find("\r\n\r\n");
    // The head keeps the blank line; a request without one is all head and an empty body.
    const std::size_t split = headEnd == std::string::npos ? raw.size() : headEnd + 4;
    read.requests.push_back({raw.substr(0, split), raw.substr(split)});
  }
  return read;
}

std::vector<WireRequest> FakeCardProcess::Requests() const { return ReadLog().requests; }

std::vector<CardConnection> FakeCardProcess::Connections() const { return ReadLog().connections; }

std::size_t FakeCardProcess::HeldConnectionsClosed() const {
  return ReadLog().heldConnectionsClosed;
}

bool FakeCardProcess::WaitForHeldConnectionsClosed(std::size_t count,
                                                   std::chrono::seconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Each check rereads the whole log; checks come 20 ms apart, so a met count is seen within one
  // step and a miss returns just after limit.
  while (HeldConnectionsClosed() < count) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace zelvan::card::testing
