// The platform's whole-file write called directly, on the road a file system with unnamed
// temporaries takes or, with --named, on the one without them; and on a folder that refuses
// new files and a full file system, where every write must fail and leave the file alone.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/safe_write.h"
#include "scenario.h"

namespace killwrites {

namespace fs = std::filesystem;
using zelvan::platform::WriteResult;

namespace {

namespace detail = zelvan::platform::detail;

// What the folder does to the temporaries of a write.
enum class Refusal {
  None,
  NewFiles,  // the folder refuses new files (a read-only card, a folder the user may not add to)
  Room,      // the file system fills up halfway through the temporary
};

class ToolOps : public detail::ForwardingFileOps {
 public:
  ToolOps(bool named, std::size_t chunk, Refusal refusal)
      : named_(named), chunk_(chunk), refusal_(refusal) {}

  detail::Opened CreateUnnamed(const fs::path& folder, bool replacing) override {
    if (named_) return detail::Opened{detail::kNoFile, EOPNOTSUPP};
    if (refusal_ == Refusal::NewFiles) return detail::Opened{detail::kNoFile, EACCES};
    return Created(ForwardingFileOps::CreateUnnamed(folder, replacing));
  }

  detail::Opened CreateExclusive(const fs::path& file, bool replacing) override {
    if (refusal_ == Refusal::NewFiles) return detail::Opened{detail::kNoFile, EACCES};
    return Created(ForwardingFileOps::CreateExclusive(file, replacing));
  }

  // Only temporaries are written: the write never opens the target for writing bytes.
  detail::Moved Write(detail::FileHandle file, std::span<const std::uint8_t> bytes) override {
    if (chunk_ > 0) bytes = bytes.first(std::min(bytes.size(), chunk_));
    if (refusal_ == Refusal::Room) {
      if (written_ >= kRoom) return detail::Moved{0, ENOSPC};
      bytes = bytes.first(std::min(bytes.size(), kRoom - written_));
    }
    const detail::Moved wrote = ForwardingFileOps::Write(file, bytes);
    written_ += wrote.bytes;
    return wrote;
  }

 private:
  // Half the smallest file of the scenarios: every temporary runs out of room.
  static constexpr std::size_t kRoom = 8192;

  detail::Opened Created(detail::Opened made) {
    written_ = 0;
    return made;
  }

  bool named_;
  std::size_t chunk_;
  Refusal refusal_;
  std::size_t written_ = 0;
};

struct Pair {
  const char* name;
  const char* fileName;
  Bytes first;
  Bytes second;
  Refusal refusal = Refusal::None;
};

}  // namespace

Bytes MakeContent(std::size_t size, char tag) {
  Bytes bytes;
  bytes.reserve(size);
  std::size_t line = 0;
  while (bytes.size() < size) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "SERVO%c%04zu=%08zx\r\n", tag, line,
                                     line * 2654435761u + static_cast<unsigned char>(tag));
    for (int i = 0; i < length && bytes.size() < size; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(text[i]));
    }
    ++line;
  }
  return bytes;
}

std::vector<Scenario> FileWriteScenarios(const fs::path& root, bool named, std::size_t chunk) {
  const auto write = [named, chunk](const fs::path& file, const Bytes& bytes,
                                    Refusal refusal) -> WriteResult {
    if (named || chunk > 0 || refusal != Refusal::None) {
      ToolOps ops(named, chunk, refusal);
      return detail::WriteWholeFile(file, bytes, ops);
    }
    return zelvan::platform::WriteWholeFile(file, bytes);
  };
  const Bytes full = MakeContent(24576, 'A');
  // The largest robot file, a main program image, in two versions of one length: a write of
  // its options never changes its length.
  const std::vector<Pair> pairs = {
      {"same size", "MAIN.BIN", full, MakeContent(24576, 'B')},
      {"grow and shrink", "STARTUP.XML", full, MakeContent(23375, 'C')},
      {"largest main program", "main5.KPX", MakeContent(154398, 'P'), MakeContent(154398, 'Q')},
      // Every write here fails, so the file must keep its starting bytes; the new content is
      // no longer than the old, so the file's own blocks would have room for it, and still no
      // byte of it may go there.
      {"folder refuses temporaries", "STARTUP.XML", full, MakeContent(23375, 'R'),
       Refusal::NewFiles},
      {"full file system", "STARTUP.XML", full, MakeContent(23375, 'S'), Refusal::Room},
  };

  std::vector<Scenario> scenarios;
  for (const Pair& pair : pairs) {
    const auto shared = std::make_shared<Pair>(pair);
    Scenario scenario;
    scenario.name = pair.name;
    const char* kind = pair.refusal == Refusal::NewFiles ? "no-new-files-"
                       : pair.refusal == Refusal::Room   ? "no-room-"
                                                         : "";
    scenario.folder = root / (std::string("file-") + kind + pair.fileName);
    const fs::path file = scenario.folder / pair.fileName;
    scenario.files = {file};
    scenario.prepare = [folder = scenario.folder, file, shared, write] {
      fs::create_directories(folder);
      (void)write(file, shared->first, Refusal::None);
    };
    const auto alternate = [file, shared, write](int rounds) {
      const bool refused = shared->refusal != Refusal::None;
      for (int i = 0; rounds < 0 || i < rounds; ++i) {
        // Starts with the content the file does not hold, so every write changes it; a refused
        // write leaves the starting content, so there it is always the other one.
        const Bytes& next = refused || i % 2 == 0 ? shared->second : shared->first;
        if (write(file, next, shared->refusal).ok() == refused) ::_exit(3);
      }
    };
    scenario.writeForever = [alternate] { alternate(-1); };
    scenario.writeRounds = alternate;
    scenario.whole = [shared](const fs::path&, const Bytes& content) {
      if (shared->refusal != Refusal::None) return content == shared->first;
      return content == shared->first || content == shared->second;
    };
    // Once the folder takes new files again or room is freed, the next write succeeds.
    scenario.writeOnceMore = [file, shared, write] {
      const auto held = zelvan::platform::ReadWholeFile(file, 1 << 20);
      const bool holdsFirst = held.ok() && held.bytes == shared->first;
      return write(file, holdsFirst ? shared->second : shared->first, Refusal::None).ok();
    };
    scenarios.push_back(std::move(scenario));
  }
  return scenarios;
}

}  // namespace killwrites
