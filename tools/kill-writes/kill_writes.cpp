// kill-writes: starts a child that rewrites a file over and over with WriteWholeFile, kills
// it with SIGKILL after a random number of microseconds, and checks what is left: the file
// must hold one of the two contents written, and after one more successful write no temporary
// file may remain in the folder. Repeats this --kills times and prints the counts.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/files_posix_detail.h"

namespace fs = std::filesystem;
using zelvan::platform::WriteResult;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Options {
  int kills = 300;
  long maxDelayMicros = 0;  // 0: from the time one write takes here
  bool named = false;       // refuse unnamed temporaries, as a file system without them does
  std::size_t chunk = 0;    // largest single write() the writer makes; 0: the whole file
  std::uint64_t seed = 0;
  fs::path folder;
  bool keep = false;
};

// The road a file system without unnamed files takes (a named temporary for the whole
// write), and small writes, which widen the moments in which a kill could tear a file.
class ToolOps : public zelvan::platform::detail::WriteOps {
 public:
  explicit ToolOps(const Options& options) : options_(options) {}

  int CreateUnnamed(const char* folder, mode_t mode) override {
    if (options_.named) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return WriteOps::CreateUnnamed(folder, mode);
  }

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return WriteOps::Write(fd, data, options_.chunk > 0 ? std::min(size, options_.chunk) : size);
  }

 private:
  const Options& options_;
};

WriteResult Write(const Options& options, const fs::path& file, const Bytes& bytes) {
  if (options.named || options.chunk > 0) {
    ToolOps ops(options);
    return zelvan::platform::detail::WriteWholeFile(file, bytes, ops);
  }
  return zelvan::platform::WriteWholeFile(file, bytes);
}

// Settings-file-like text, different for every tag, so a torn file cannot look whole.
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

struct Scenario {
  const char* name;
  std::string fileName;
  Bytes first;
  Bytes second;
};

std::vector<std::string> Strays(const fs::path& folder, const std::vector<Scenario>& scenarios) {
  std::vector<std::string> strays;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    bool target = false;
    for (const Scenario& scenario : scenarios) target = target || name == scenario.fileName;
    if (!target) strays.push_back(name);
  }
  return strays;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--kills" && hasValue) {
      options.kills = std::atoi(argv[++i]);
    } else if (arg == "--max-delay-us" && hasValue) {
      options.maxDelayMicros = std::atol(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--folder" && hasValue) {
      options.folder = argv[++i];
    } else if (arg == "--chunk" && hasValue) {
      options.chunk = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
    } else if (arg == "--named") {
      options.named = true;
    } else if (arg == "--keep") {
      options.keep = true;
    } else {
      std::fprintf(stderr,
                   "usage: kill-writes [--kills N] [--max-delay-us N] [--seed N] [--named]\n"
                   "                   [--chunk BYTES] [--folder PATH] [--keep]\n");
      return false;
    }
  }
  return options.kills > 0 && options.maxDelayMicros >= 0;
}

void SleepMicros(long micros) {
  timespec left{micros / 1'000'000, (micros % 1'000'000) * 1000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  const bool ownFolder = options.folder.empty();
  if (ownFolder) {
    options.folder =
        fs::temp_directory_path() / ("zelvan-kill-writes-" + std::to_string(::getpid()));
  }
  fs::create_directories(options.folder);
  if (options.seed == 0) {
    options.seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  const Bytes full = MakeContent(24576, 'A');
  std::vector<Scenario> scenarios{
      {"same size", "MAIN.BIN", full, MakeContent(24576, 'B')},
      {"grow and shrink", "STARTUP.XML", full, MakeContent(23375, 'C')},
  };
  for (const Scenario& scenario : scenarios) {
    if (!Write(options, options.folder / scenario.fileName, scenario.first).ok()) {
      std::fprintf(stderr, "cannot write in %s\n", options.folder.c_str());
      return 2;
    }
  }

  if (options.maxDelayMicros == 0) {
    // Long enough to let a few writes finish, so kills land in every part of one.
    constexpr int kTimed = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimed; ++i) {
      const Scenario& scenario = scenarios[0];
      (void)Write(options, options.folder / scenario.fileName,
                  i % 2 == 0 ? scenario.second : scenario.first);
    }
    const auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start) /
                          kTimed;
    options.maxDelayMicros = std::max<long>(1000, 3 * static_cast<long>(perWrite.count()));
  }

  std::mt19937_64 random(options.seed);
  std::uniform_int_distribution<long> delay(0, options.maxDelayMicros);
  int torn = 0;
  int missing = 0;
  int writerErrors = 0;
  int changedByWriter = 0;
  int killsLeavingTemporaries = 0;
  int temporariesLeftByKills = 0;
  int temporariesAfterNextWrite = 0;
  int nextWriteFailures = 0;

  for (int kill = 0; kill < options.kills; ++kill) {
    const Scenario& scenario = scenarios[static_cast<std::size_t>(kill) % scenarios.size()];
    const fs::path file = options.folder / scenario.fileName;
    const auto before = zelvan::platform::ReadWholeFile(file, 1 << 20);

    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) {
      // Starts with whichever content the file does not hold, so every write changes it.
      bool first = before.bytes != scenario.first;
      for (;;) {
        if (!Write(options, file, first ? scenario.first : scenario.second).ok()) ::_exit(3);
        first = !first;
      }
    }
    SleepMicros(delay(random));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSIGNALED(status)) ++writerErrors;

    const auto after = zelvan::platform::ReadWholeFile(file, 1 << 20);
    if (!after.ok()) {
      ++missing;
    } else if (after.bytes != scenario.first && after.bytes != scenario.second) {
      ++torn;
      std::fprintf(stderr, "kill %d: %s holds %zu bytes, neither content\n", kill,
                   scenario.fileName.c_str(), after.bytes.size());
    } else if (after.bytes != before.bytes) {
      ++changedByWriter;
    }

    const std::size_t strays = Strays(options.folder, scenarios).size();
    temporariesLeftByKills += static_cast<int>(strays);
    if (strays > 0) ++killsLeavingTemporaries;

    // One successful write of the same file; it must leave no temporary of ours behind.
    const bool holdsFirst = after.ok() && after.bytes == scenario.first;
    if (!Write(options, file, holdsFirst ? scenario.second : scenario.first).ok()) {
      ++nextWriteFailures;
    }
    const std::vector<std::string> left = Strays(options.folder, scenarios);
    temporariesAfterNextWrite += static_cast<int>(left.size());
    for (const std::string& name : left) {
      std::fprintf(stderr, "kill %d: left behind: %s\n", kill, name.c_str());
    }
  }

  std::printf("folder:                            %s\n", options.folder.c_str());
  std::printf("temporaries:                       %s\n", options.named ? "named" : "unnamed");
  std::printf("seed:                              %llu\n",
              static_cast<unsigned long long>(options.seed));
  std::printf("largest write():                   %s\n",
              options.chunk > 0 ? std::to_string(options.chunk).c_str() : "whole file");
  std::printf("random delay:                      0..%ld us\n", options.maxDelayMicros);
  std::printf("kills:                             %d\n", options.kills);
  std::printf("kills after the file changed:      %d\n", changedByWriter);
  std::printf("torn files:                        %d\n", torn);
  std::printf("missing files:                     %d\n", missing);
  std::printf("writer errors:                     %d\n", writerErrors);
  std::printf("kills that left a temporary:       %d (%d files)\n", killsLeavingTemporaries,
              temporariesLeftByKills);
  std::printf("next writes failed:                %d\n", nextWriteFailures);
  std::printf("temporaries left after next write: %d\n", temporariesAfterNextWrite);

  if (ownFolder && !options.keep) {
    std::error_code error;
    fs::remove_all(options.folder, error);
  }
  const bool good = torn == 0 && missing == 0 && writerErrors == 0 && nextWriteFailures == 0 &&
                    temporariesAfterNextWrite == 0;
  return good ? 0 : 1;
}
