// kill-writes: for every kind of local write, starts a child that writes over and over, kills
// it with SIGKILL after a random number of microseconds, and checks what is left: every file
// written must hold a content some write (or the starting state) gave it, and after one more
// successful write no temporary file may remain. Repeats this --kills times per kind and
// prints the counts.
//
// The kinds: the platform's whole-file write called directly (a file of one size, one that
// grows and shrinks, a main program image of the largest size, and a file in a folder that
// refuses new files or on a full file system, whose writes all fail and must leave it as it
// was), and the editor's own writes made by the operations behind its buttons (STARTUP.XML,
// the main program, the character record, REMOTE.LOG and SERVO.LOG, Zelvan.ini).

#include <signal.h>
#include <stdlib.h>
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
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "scenario.h"

namespace fs = std::filesystem;
using killwrites::Bytes;
using killwrites::Scenario;

namespace {

struct Options {
  int kills = 300;
  long maxDelayMicros = 0;  // 0: from the time a few rounds of writes take here
  bool named = false;
  std::size_t chunk = 0;
  std::uint64_t seed = 0;
  fs::path folder;
  bool keep = false;
  std::string only;  // run only the kinds whose name holds this text
};

struct Counts {
  int kills = 0;
  int changed = 0;
  int torn = 0;
  int missing = 0;
  int writerErrors = 0;
  int killsLeavingTemporaries = 0;
  int temporariesLeftByKills = 0;
  int nextWriteFailures = 0;
  int temporariesAfterNextWrite = 0;
  long maxDelayMicros = 0;

  bool good() const {
    return torn == 0 && missing == 0 && writerErrors == 0 && nextWriteFailures == 0 &&
           temporariesAfterNextWrite == 0;
  }
};

// Everything below folder, as paths relative to it.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

std::vector<std::string> Strays(const fs::path& folder, const std::set<std::string>& expected) {
  std::vector<std::string> strays;
  for (const std::string& name : Listing(folder)) {
    if (!expected.contains(name)) strays.push_back(name);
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
    } else if (arg == "--only" && hasValue) {
      options.only = argv[++i];
    } else if (arg == "--named") {
      options.named = true;
    } else if (arg == "--keep") {
      options.keep = true;
    } else {
      std::fprintf(stderr,
                   "usage: kill-writes [--kills N] [--max-delay-us N] [--seed N] [--named]\n"
                   "                   [--chunk BYTES] [--only TEXT] [--folder PATH] [--keep]\n"
                   "--kills is per kind of write; --named and --chunk change the direct\n"
                   "writes only (the editor writes the way the platform does).\n");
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

std::vector<Bytes> Contents(const Scenario& scenario, int& missing) {
  std::vector<Bytes> contents;
  for (const fs::path& file : scenario.files) {
    const auto read = zelvan::platform::ReadWholeFile(file, 1 << 20);
    if (!read.ok()) ++missing;
    contents.push_back(read.ok() ? read.bytes : Bytes{});
  }
  return contents;
}

Counts Run(const Scenario& scenario, const Options& options, std::mt19937_64& random) {
  Counts counts;
  scenario.prepare();
  counts.maxDelayMicros = options.maxDelayMicros;
  if (counts.maxDelayMicros == 0) {
    // Twice what starting and a few rounds of writes take here, so kills land in every part
    // of a write, also when the child is slower to start than this process.
    constexpr int kRounds = 4;
    const auto start = std::chrono::steady_clock::now();
    scenario.writeRounds(kRounds);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    counts.maxDelayMicros = std::max<long>(1000, 2 * static_cast<long>(took.count()));
  }
  std::uniform_int_distribution<long> delay(0, counts.maxDelayMicros);

  for (int kill = 0; kill < options.kills; ++kill) {
    scenario.prepare();
    const std::set<std::string> expected = Listing(scenario.folder);
    int unused = 0;
    const std::vector<Bytes> before = Contents(scenario, unused);

    // The delay counts from the moment the child runs, however long the system takes to
    // schedule it.
    int started[2];
    if (::pipe(started) != 0) {
      std::perror("pipe");
      std::exit(2);
    }
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      std::exit(2);
    }
    if (child == 0) {
      ::close(started[0]);
      const char ready = 1;
      (void)!::write(started[1], &ready, 1);
      ::close(started[1]);
      scenario.writeForever();
      ::_exit(3);
    }
    ::close(started[1]);
    char ready = 0;
    while (::read(started[0], &ready, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    SleepMicros(delay(random));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ++counts.kills;
    if (!WIFSIGNALED(status)) ++counts.writerErrors;

    const std::vector<Bytes> after = Contents(scenario, counts.missing);
    for (std::size_t i = 0; i < scenario.files.size(); ++i) {
      if (!scenario.whole(scenario.files[i], after[i])) {
        ++counts.torn;
        std::fprintf(stderr, "%s, kill %d: %s holds %zu bytes, no content written\n",
                     scenario.name.c_str(), kill, scenario.files[i].c_str(), after[i].size());
      }
    }
    if (after != before) ++counts.changed;

    const std::size_t strays = Strays(scenario.folder, expected).size();
    counts.temporariesLeftByKills += static_cast<int>(strays);
    if (strays > 0) ++counts.killsLeavingTemporaries;

    // One successful write of each file; it must leave no temporary of ours behind.
    if (!scenario.writeOnceMore()) ++counts.nextWriteFailures;
    for (const std::string& name : Strays(scenario.folder, expected)) {
      ++counts.temporariesAfterNextWrite;
      std::fprintf(stderr, "%s, kill %d: left behind: %s\n", scenario.name.c_str(), kill,
                   name.c_str());
    }
  }
  return counts;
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
  // The editor's backups of what it overwrites stay with the tool's files, out of the folders
  // checked for strays.
  ::setenv("XDG_STATE_HOME", (options.folder / "state").c_str(), 1);
  if (options.seed == 0) {
    options.seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  std::vector<Scenario> scenarios =
      killwrites::FileWriteScenarios(options.folder, options.named, options.chunk);
  for (Scenario& scenario : killwrites::EditorScenarios(options.folder)) {
    scenarios.push_back(std::move(scenario));
  }

  std::printf("folder:       %s\n", options.folder.c_str());
  std::printf("temporaries:  %s (direct writes)\n", options.named ? "named" : "unnamed");
  std::printf("write():      %s (direct writes)\n",
              options.chunk > 0 ? (std::to_string(options.chunk) + " bytes at most").c_str()
                                : "whole file");
  std::printf("seed:         %llu\n\n", static_cast<unsigned long long>(options.seed));
  std::printf("%-46s %6s %8s %6s %5s %7s %6s %10s %6s %6s\n", "write", "kills", "changed", "torn",
              "gone", "errors", "temps", "next-fail", "left", "delay");

  std::mt19937_64 random(options.seed);
  bool good = true;
  for (const Scenario& scenario : scenarios) {
    if (!options.only.empty() && scenario.name.find(options.only) == std::string::npos) continue;
    const Counts counts = Run(scenario, options, random);
    good = good && counts.good();
    std::printf("%-46s %6d %8d %6d %5d %7d %6d %10d %6d %5ldus\n", scenario.name.c_str(),
                counts.kills, counts.changed, counts.torn, counts.missing, counts.writerErrors,
                counts.temporariesLeftByKills, counts.nextWriteFailures,
                counts.temporariesAfterNextWrite, counts.maxDelayMicros);
    std::fflush(stdout);
  }
  std::printf(
      "\nchanged: kills after which a file differed from its starting state; torn: files holding "
      "no content written;\ngone: files missing; errors: writers that stopped on their own; "
      "temps: files a kill left behind;\nnext-fail: the next write failed; left: files left "
      "after the next write; delay: kills fell within 0..delay\n");

  if (ownFolder && !options.keep) {
    std::error_code error;
    fs::remove_all(options.folder, error);
  }
  return good ? 0 : 1;
}
