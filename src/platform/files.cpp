// The entry points of files.h, the same on every system; each system's calls lie beneath.
#include "platform/files.h"

#include <algorithm>
#include <vector>

#include "platform/file_ops.h"
#include "platform/safe_write.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace detail {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Reads into out until it holds limit bytes or the file ends. The size the system reports is
// not trusted: files under /proc and on some card mounts claim 0 bytes and still hold data.
bool ReadUpTo(FileOps& ops, FileHandle file, std::size_t limit, std::vector<std::uint8_t>& out) {
  while (out.size() < limit) {
    const std::size_t have = out.size();
    const std::size_t want = std::min(kChunk, limit - have);
    out.resize(have + want);
    const Moved got = ops.Read(file, std::span(out.data() + have, want));
    if (got.error != 0) {
      out.resize(have);
      if (ops.KindOf(got.error) == ErrorKind::Interrupted) continue;
      return false;
    }
    out.resize(have + got.bytes);
    if (got.bytes == 0) break;
  }
  return true;
}

}  // namespace

bool ReadToCapacity(FileOps& ops, FileHandle file, std::size_t capacity, ReadResult& result) {
  if (!ReadUpTo(ops, file, capacity, result.bytes)) return false;
  if (result.bytes.size() == capacity) {
    // One byte more tells whether the file goes on past the capacity.
    std::vector<std::uint8_t> probe;
    if (!ReadUpTo(ops, file, 1, probe)) return false;
    result.exceedsCapacity = !probe.empty();
  }
  return true;
}

}  // namespace detail

ReadResult ReadWholeFile(const fs::path& file, std::size_t capacity, CacheUse cache) {
  try {
    return detail::ReadWholeFileHere(file, capacity, cache);
  } catch (...) {
    return ReadResult{};
  }
}

WriteResult WriteWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes,
                           LinkPolicy links) {
  return detail::WriteWholeFile(file, bytes, detail::SystemFileOps(), links);
}

}  // namespace zelvan::platform
