// Times downloads and uploads through the fake card with CardTransfer on libcurl, next to the
// curl command-line tool moving the same bytes in the same run, for a start-up settings file's
// size (24 KB) and the largest program file (154,398 bytes); and what reading an upload back
// costs. At the end it prints the ratios. Both sides are compared by the time of the exchanges
// alone: curl's own "time_total", not the start of its process, stands against our loop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "card/card_transfer.h"
#include "card/upload_request.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "ui/host.h"

// posix_spawn and posix_spawnp take the environment explicitly, so each child gets this process's
// environment, including the no_proxy that main sets.
extern char** environ;

namespace {

// A start-up settings file's size, and the largest program file's.
constexpr std::int64_t kSizes[] = {24 * 1024, 154398};

// The argument each benchmark was registered with, through WithSizes, is the file size in bytes.
std::size_t SizeOf(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

// Each size has a file of its own on the card.
std::string FileNameFor(std::size_t size) { return "F" + std::to_string(size) + ".KPX"; }

std::vector<std::uint8_t> ContentOf(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // Bytes follow i times 31 modulo 251, so they vary along the file: i = 10 gives 310 % 251 = 59.
  // The same size always gives the same bytes, so the files main puts on the card and the bodies
  // the uploads send agree.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 % 251);
  return bytes;
}

// status stays -1 when the program could not be spawned or did not exit normally.
struct ProcessOutput {
  int status = -1;
  std::string out;
};

// Runs a program and collects its standard output.
ProcessOutput RunProgram(std::vector<std::string> args, const char* errorFile = "/dev/null") {
  std::vector<char*> argv;
  // argv points into the strings of args, which is the function's own copy and lives until the
  // call returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes into the pipe, and the child closes its copy of the read end.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // Standard error goes to errorFile, /dev/null by default, so curl's messages stay out of the
  // timing lines read from standard output.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile, O_WRONLY | O_CREAT, 0644);
  pid_t pid = -1;
  // posix_spawnp searches PATH, so "curl" is found under that bare name.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to close its write end, or the read below would never see end of file after the
  // child exits.
  close(pipeFds[1]);
  ProcessOutput result;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t got;
    // Output is read to the end before waitpid, so a child writing more than the pipe holds cannot
    // stall.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
      result.out.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as -1, the same as a failed spawn.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(pipeFds[0]);
  return result;
}

// The fake card as a child process; its port comes on the first line of its output.
class FakeCard {
 public:
  // Makes a fresh temporary folder whose card subfolder is the fake card's root, starts the card
  // on it and reads its port. Returns false when the folder, the pipe, the start or the port line
  // fails.
  bool Start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "card-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so pattern then holds the
    // real path.
    if (mkdtemp(pattern.data()) == nullptr) return false;
    folder_ = pattern;
    std::filesystem::create_directory(folder_ / "card");
    std::vector<std::string> args = {FAKE_CARD_PATH, "--root", (folder_ / "card").string(),
                                     "--time-limit", "900"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // FAKE_CARD_PATH is a full path, so plain posix_spawn is used, which does no PATH search.
    const int spawned = posix_spawn(&pid_, FAKE_CARD_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string line;
    pollfd entry{pipeFds[0], POLLIN, 0};
    char buffer[32];
    // Reads until a newline arrives, stopping if nothing comes for 5 seconds, if the pipe closes
    // or if the spawn failed. A port split across reads is joined here.
    while (spawned == 0 && line.find('\n') == std::string::npos && poll(&entry, 1, 5000) > 0) {
      const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      line.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (line.find('\n') == std::string::npos) return false;
    host_ = "127.0.0.1:" + line.substr(0, line.find('\n'));
    return true;
  }
  // SIGTERM and then waitpid, so the child is not left running; remove_all then deletes the card's
  // files and the scratch files together, with errors ignored.
  ~FakeCard() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& host() const { return host_; }
  std::filesystem::path Root() const { return folder_ / "card"; }
  // Scratch files sit beside the card's root, not inside it, so the card never lists them.
  std::filesystem::path Scratch(const char* name) const { return folder_ / name; }

 private:
  std::filesystem::path folder_;
  std::string host_;
  pid_t pid_ = -1;
};

// main sets this before any benchmark runs, and the benchmark functions and Url reach the card
// through it.
FakeCard* card = nullptr;

// A Host with no screen. Any message from CardTransfer is printed to standard error and sets
// failed, which the benchmarks turn into a run skipped with an error; the dialogs return nothing.
class QuietHost final : public zelvan::ui::Host {
 public:
  zelvan::ui::Answer Message(int id, zelvan::ui::MessageStyle,
                             std::span<const std::string> args) override {
    // Only the first argument is printed, or an empty one when there are none.
    std::fprintf(stderr, "message %d [%s]\n", id, args.empty() ? "" : args[0].c_str());
    failed = true;
    return zelvan::ui::Answer::Ok;
  }
  std::optional<std::string> OpenFile(const zelvan::ui::FileRequest&) override { return {}; }
  std::optional<zelvan::ui::Rgb> PickColour(zelvan::ui::Rgb) override { return {}; }
  int RunModal(const zelvan::ui::DialogTemplate&, zelvan::ui::DialogController&) override {
    return 0;
  }
  zelvan::ui::BusyScope Busy(std::string_view) override { return {}; }
  // No event loop runs here: timers and posted tasks never run.
  zelvan::ui::Timer StartTimer(std::chrono::milliseconds, std::function<void()>) override {
    return {};
  }
  void PostToUiThread(std::function<void()>) override {}
  bool failed = false;
};

// A fixed time, so UploadParameterQuery gives the same query in every run and for both clients.
class FixedClock final : public zelvan::platform::Clock {
 public:
  zelvan::platform::LocalDateTime Now() const override { return {2021, 10, 23, 17, 45, 30}; }
};

// Builds a URL on the fake card's host and port; card must already be set.
std::string Url(const std::string& pathAndQuery) { return "http://" + card->host() + pathAndQuery; }

// Every iteration downloads the same file into the same buffer. A count other than the size, or
// any message from the host, skips the benchmark with an error.
void DownloadWithCardTransfer(benchmark::State& state) {
  const std::size_t size = SizeOf(state);
  const std::string name = FileNameFor(size);
  QuietHost host;
  zelvan::platform::CurlHttpClient http;
  const FixedClock clock;
  zelvan::card::CardTransfer transfer({host, http, clock, card->host()});
  std::vector<std::uint8_t> buffer(size);
  for (auto _ : state) {
    const auto result = transfer.DownloadFile(name, buffer);
    if (result.count != size || host.failed) state.SkipWithError("download failed");
  }
  // Bytes per iteration are the argument itself, so the reported rate is the size times the
  // iterations, divided by the time.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Sums the "%{time_total}" lines curl wrote: its own time for the exchanges, without the
// start of the process.
double SecondsReported(const std::string& out) {
  // Each line is read with strtod, and text that is not a number adds 0. "0.004\n0.006\n" sums to
  // 0.010; the loop ends when pos reaches the end, so no empty piece is read after the last
  // newline.
  double total = 0;
  std::size_t pos = 0;
  while (pos < out.size()) {
    const std::size_t end = out.find('\n', pos);
    // When no newline follows, end is npos and substr takes the rest of the text.
    total += std::strtod(out.substr(pos, end - pos).c_str(), nullptr);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return total;
}

// The counter is curl's own time per iteration in milliseconds: 0.5 s over 100 iterations gives 5
// ms.
void ReportCurlOwnTime(benchmark::State& state, double seconds) {
  state.counters["curl_own_ms"] =
      benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
}

void DownloadWithCurlTool(benchmark::State& state) {
  const std::size_t size = SizeOf(state);
  double ownSeconds = 0;
  // One scratch file, rewritten by every iteration.
  const std::filesystem::path copy = card->Scratch("download.bin");
  for (auto _ : state) {
    // Each iteration starts a new curl process; -f turns an HTTP error into a nonzero exit status,
    // and -w prints time_total on its own line after the transfer.
    const ProcessOutput run = RunProgram({"curl", "-s", "-f", "-o", copy.string(), "-w",
                                          "%{time_total}\n", Url("/" + FileNameFor(size))});
    if (run.status != 0 || std::filesystem::file_size(copy) != size) {
      state.SkipWithError("curl download failed");
    }
    ownSeconds += SecondsReported(run.out);
  }
  ReportCurlOwnTime(state, ownSeconds);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The upload as the editor sent it before it read settings files back, and as it sends them
// now: the difference is what the read-back costs.
template <bool readBack>
void UploadWithCardTransfer(benchmark::State& state) {
  const std::size_t size = SizeOf(state);
  const std::string name = FileNameFor(size);
  const std::vector<std::uint8_t> content = ContentOf(size);
  QuietHost host;
  zelvan::platform::CurlHttpClient http;
  const FixedClock clock;
  zelvan::card::CardTransfer transfer({host, http, clock, card->host()});
  for (auto _ : state) {
    const bool written = readBack ? transfer.UploadAndReadBack("", name, content).written
                                  : transfer.UploadFile("", name, content, true);
    if (!written || host.failed) state.SkipWithError("upload failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same two exchanges in one curl run: the parameter request, then the POST of the very
// body CardTransfer builds.
void UploadWithCurlTool(benchmark::State& state) {
  const std::size_t size = SizeOf(state);
  const std::string name = FileNameFor(size);
  const std::filesystem::path bodyFile = card->Scratch("body.bin");
  {
    // The body file is written once, outside the timed loop, so building it does not count in
    // curl's time.
    const std::vector<std::uint8_t> body = zelvan::card::UploadBody(name, ContentOf(size));
    std::ofstream(bodyFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()),
               static_cast<std::streamsize>(body.size()));
  }
  // Built from the same empty first argument and the same fixed clock as the CardTransfer uploads,
  // so both clients send the same query.
  const std::string query = zelvan::card::UploadParameterQuery("", FixedClock().Now());
  // The card's copy is removed first, so the size check after the loop sees a file that curl
  // stored, not the one main wrote.
  std::filesystem::remove(card->Root() / name);
  double ownSeconds = 0;
  for (auto _ : state) {
    // --next starts a second request within the same curl run, so each exchange prints its own -w
    // line and SecondsReported adds both. "Expect:" with no value drops the header curl adds to a
    // large POST, so the body is sent without waiting for 100 Continue.
    const ProcessOutput run = RunProgram({"curl",
                                          "-s",
                                          "-f",
                                          "-o",
                                          "/dev/null",
                                          "-w",
                                          "%{time_total}\n",
                                          Url("/upload.cgi" + query),
                                          "--next",
                                          "-s",
                                          "-f",
                                          "-o",
                                          "/dev/null",
                                          "-w",
                                          "%{time_total}\n",
                                          "-H",
                                          zelvan::card::UploadContentTypeLine(),
                                          "-H",
                                          "Expect:",
                                          "--data-binary",
                                          "@" + bodyFile.string(),
                                          Url("/upload.cgi")});
    if (run.status != 0) state.SkipWithError("curl upload failed");
    ownSeconds += SecondsReported(run.out);
  }
  // Checked once, after the loop: the last upload must have left exactly size bytes in the card's
  // root.
  if (std::filesystem::file_size(card->Root() / name) != size) {
    state.SkipWithError("the card did not store curl's upload");
  }
  ReportCurlOwnTime(state, ownSeconds);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Keeps the console output and adds the ratios of our client's time to curl's.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // OO_Tabular shows counters such as curl_own_ms as columns of the console table.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  // Records each run before the console prints it, keyed by benchmark and argument. Runs that
  // stopped with an error are left out, so no ratio is printed for them.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // With --benchmark_repetitions the median stands for the series.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // The key is the name as registered, such as UploadWithCardTransfer<false>, with the size as
      // text, such as "154398"; PrintRatios looks runs up in that form.
      const Key key{run.run_name.function_name, run.run_name.args};
      realTimes_[key] = run.GetAdjustedRealTime();  // in the unit set below: ms
      if (const auto own = run.counters.find("curl_own_ms"); own != run.counters.end()) {
        // Only the curl benchmarks set this counter.
        curlOwnTimes_[key] = own->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Like with like: our exchanges against curl's own time for the same exchanges. curl's
  // whole run, its process start included, is given for reference only.
  void PrintRatios() {
    const struct {
      const char* road;
      const char* ours;
      const char* tool;
    } roads[] = {{"Download", "DownloadWithCardTransfer", "DownloadWithCurlTool"},
                 {"Upload", "UploadWithCardTransfer<false>", "UploadWithCurlTool"}};
    for (const std::int64_t size : kSizes) {
      const std::string args = std::to_string(size);
      for (const auto& road : roads) {
        const auto ours = realTimes_.find({road.ours, args});
        const auto tool = realTimes_.find({road.tool, args});
        const auto own = curlOwnTimes_.find({road.tool, args});
        // A pair is skipped when either side is missing, or when curl reported no time, which
        // would divide by zero.
        if (ours == realTimes_.end() || tool == realTimes_.end() || own == curlOwnTimes_.end() ||
            own->second <= 0) {
          continue;
        }
        // The ratio is our time over curl's own exchange time: 6 ms against 4 ms prints 1.50, and
        // anything above 1 means our client took longer.
        std::printf(
            "%-8s %6s B  CardTransfer %7.3f ms | curl's exchanges %7.3f ms: ratio %.2f "
            "(curl's whole run with its start %7.3f ms)\n",
            road.road, args.c_str(), ours->second, own->second, ours->second / own->second,
            tool->second);
      }
      // The two CardTransfer uploads give the read-back's cost: 3 ms plain and 7.5 ms with
      // read-back prints 2.50.
      const auto plain = realTimes_.find({"UploadWithCardTransfer<false>", args});
      const auto checked = realTimes_.find({"UploadWithCardTransfer<true>", args});
      if (plain != realTimes_.end() && checked != realTimes_.end() && plain->second > 0) {
        std::printf(
            "Read-back %6s B  upload %7.3f ms | upload and read-back %7.3f ms: ratio %.2f\n",
            args.c_str(), plain->second, checked->second, checked->second / plain->second);
      }
    }
  }

 private:
  using Key = std::pair<std::string, std::string>;  // benchmark, its argument
  // Real time per iteration, in the milliseconds that WithSizes sets.
  std::map<Key, double> realTimes_;
  std::map<Key, double> curlOwnTimes_;
};

// Each benchmark runs once per size in kSizes. Real time is used because most of the work is
// waiting on another process, which CPU time would not count.
void WithSizes(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t size : kSizes) bench->Arg(size);
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

// Benchmarks run in registration order, so the downloads read the files main wrote before any
// upload rewrites files of the same names.
BENCHMARK(DownloadWithCardTransfer)->Apply(WithSizes);
BENCHMARK(DownloadWithCurlTool)->Apply(WithSizes);
BENCHMARK_TEMPLATE(UploadWithCardTransfer, false)->Apply(WithSizes);
BENCHMARK_TEMPLATE(UploadWithCardTransfer, true)->Apply(WithSizes);
BENCHMARK(UploadWithCurlTool)->Apply(WithSizes);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The loopback card must not be reached through a proxy set in the environment, both for libcurl
  // in this process and for the curl tool it starts.
  setenv("no_proxy", "127.0.0.1,localhost", 1);

  // fake lives until main returns, so the card outlasts every benchmark, and its destructor then
  // stops it.
  FakeCard fake;
  if (!fake.Start()) {
    std::fprintf(stderr, "card-bench: the fake card did not start\n");
    return 1;
  }
  card = &fake;
  // Each size's file goes on the card before any benchmark runs, with the same bytes the uploads
  // send.
  for (const std::int64_t size : kSizes) {
    const std::vector<std::uint8_t> content = ContentOf(static_cast<std::size_t>(size));
    std::ofstream(fake.Root() / FileNameFor(content.size()), std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
  }

  RatioReporter reporter;
  // The reporter records the times while it prints them; the ratios follow once every run has
  // finished.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
