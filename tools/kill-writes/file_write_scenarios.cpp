// The platform's whole-file write called directly, on the road a file system with unnamed
// temporaries takes or, with --named, on the one without them.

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

class ToolOps : public detail::ForwardingFileOps {
 public:
  ToolOps(bool named, std::size_t chunk) : named_(named), chunk_(chunk) {}

  detail::Opened CreateUnnamed(const fs::path& folder, bool replacing) override {
    if (named_) return detail::Opened{detail::kNoFile, EOPNOTSUPP};
    return ForwardingFileOps::CreateUnnamed(folder, replacing);
  }

  detail::Moved Write(detail::FileHandle file, std::span<const std::uint8_t> bytes) override {
    return ForwardingFileOps::Write(
        file, chunk_ > 0 ? bytes.first(std::min(bytes.size(), chunk_)) : bytes);
  }

 private:
  bool named_;
  std::size_t chunk_;
};

struct Pair {
  const char* name;
  const char* fileName;
  Bytes first;
  Bytes second;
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
  const auto write = [named, chunk](const fs::path& file, const Bytes& bytes) -> WriteResult {
    if (named || chunk > 0) {
      ToolOps ops(named, chunk);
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
  };

  std::vector<Scenario> scenarios;
  for (const Pair& pair : pairs) {
    const fs::path folder = root / (std::string("file-") + pair.fileName);
    const fs::path file = folder / pair.fileName;
    const auto shared = std::make_shared<Pair>(pair);
    Scenario scenario;
    scenario.name = pair.name;
    scenario.folder = folder;
    scenario.files = {file};
    scenario.prepare = [folder, file, shared, write] {
      fs::create_directories(folder);
      (void)write(file, shared->first);
    };
    const auto alternate = [file, shared, write](int rounds) {
      for (int i = 0; rounds < 0 || i < rounds; ++i) {
        // Starts with the content the file does not hold, so every write changes it.
        if (!write(file, i % 2 == 0 ? shared->second : shared->first).ok()) ::_exit(3);
      }
    };
    scenario.writeForever = [alternate] { alternate(-1); };
    scenario.writeRounds = alternate;
    scenario.whole = [shared](const fs::path&, const Bytes& content) {
      return content == shared->first || content == shared->second;
    };
    scenario.writeOnceMore = [file, shared, write] {
      const auto held = zelvan::platform::ReadWholeFile(file, 1 << 20);
      const bool holdsFirst = held.ok() && held.bytes == shared->first;
      return write(file, holdsFirst ? shared->second : shared->first).ok();
    };
    scenarios.push_back(std::move(scenario));
  }
  return scenarios;
}

}  // namespace killwrites
