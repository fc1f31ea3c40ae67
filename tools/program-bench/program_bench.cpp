// Times LoadProgram followed by WriteProgramOptions with every option changed, on a synthetic
// main program of the image's full size (154,398 bytes) in a local folder, next to a plain copy
// of the same bytes to a file (and the same copy flushed to the disk, as a safe write must),
// and prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "document/app_services.h"
#include "document/editor_context.h"
#include "document/editor_document.h"
#include "headless/headless_dialog.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "program/eye_colour.h"
#include "program/low_voltage_warning.h"
#include "program/program_load.h"
#include "program/program_write.h"
#include "resources/dialog_templates.h"
#include "resources/program_dialog_ids.h"
#include "support/main_program.h"

namespace {

namespace fs = std::filesystem;
using namespace zelvan::program_dialog_ids;

constexpr std::size_t kProgramSize = 154398;

fs::path folder;

fs::path ProgramPath() { return folder / "main.KPX"; }

std::vector<char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the window's messages print goes nowhere.
class NullBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The user's choices: every option away from the file's own. The custom voltage alternates so
// every write changes the file's bytes; a write of unchanged bytes is skipped.
void ChangeEveryOption(const zelvan::EditorContext& context, int round) {
  zelvan::ui::Dialog& window = context.window;
  const auto select = [&](int chosen, std::initializer_list<int> group) {
    for (int radio : group) window.SetChecked(radio, radio == chosen);
  };
  select(kTorqueOffRadio, {kTorqueOnRadio, kTorqueOffRadio, kIdleOffRadio});
  select(kVoltageCustomRadio, {kVoltageStandardRadio, kVoltageOffRadio, kVoltageCustomRadio});
  window.SetText(kVoltageBox, round % 2 == 0 ? "310" : "311");
  select(kTimeoutCustomRadio, {kTimeoutStandardRadio, kTimeoutOffRadio, kTimeoutCustomRadio});
  window.SetText(kTimeoutBox, "750");
  select(kVoiceOffRadio, {kVoiceOnRadio, kVoiceOffRadio});
  select(kSensorOffRadio, {kSensorOnRadio, kSensorOffRadio});
  window.SetChecked(kWarningCheck, true);
  select(kWarning2100Radio, {kWarning2200Radio, kWarning2100Radio});
  zelvan::ApplyLowVoltageWarning(context);
  window.SetChecked(kStandardColourCheck, true);
  window.SetChecked(kEnergySavingCheck, true);
  zelvan::SetIdleEyeColour(context, true);
  window.SetChecked(kNoBlinkCheck, true);
}

void LoadAndWriteOptions(benchmark::State& state) {
  NullBuffer nothing;
  std::ostream out(&nothing);
  zelvan::headless::HeadlessHost host(out, [] {});
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  const zelvan::AppServices services{host, clock, http, [] { return std::string("127.0.0.1:9"); }};
  zelvan::ui::DialogController controller;
  zelvan::headless::HeadlessDialog window(zelvan::resources::ProgramDialogTemplate(), controller);
  window.SetChecked(kStandardEditionRadio, true);
  zelvan::EditorDocument document;
  document.configPath = folder / "Zelvan.ini";
  document.programPath = ProgramPath();
  const zelvan::EditorContext context{document, window, services};

  int round = 0;
  for (auto _ : state) {
    if (!zelvan::LoadProgram(context, false)) state.SkipWithError("load failed");
    ChangeEveryOption(context, round++);
    if (zelvan::WriteProgramOptions(context) != zelvan::OptionsWrite::Written)
      state.SkipWithError("write failed");
  }
  if (fs::file_size(ProgramPath()) != kProgramSize) state.SkipWithError("length changed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramSize));
}

void CopyToFile(benchmark::State& state, bool flush) {
  const fs::path copy = folder / "copy.KPX";
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(ProgramPath());
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        (flush && ::fsync(fd) != 0)) {
      state.SkipWithError("copy failed");
    }
    if (fd >= 0) ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramSize));
}

void PlainCopy(benchmark::State& state) { CopyToFile(state, false); }
void PlainCopyFlushed(benchmark::State& state) { CopyToFile(state, true); }

// Keeps the console output and adds the ratios of the editor's time to the copies'.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() {
    const auto ours = times_.find("LoadAndWriteOptions");
    if (ours == times_.end()) return;
    for (const char* copy : {"PlainCopy", "PlainCopyFlushed"}) {
      const auto other = times_.find(copy);
      if (other == times_.end()) continue;
      std::printf("LoadAndWriteOptions %8.3f ms | %-16s %8.3f ms | ratio %.2f\n", ours->second,
                  copy, other->second, ours->second / other->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(LoadAndWriteOptions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCopyFlushed)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string pattern = (fs::temp_directory_path() / "program-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "program-bench: no temporary folder\n");
    return 1;
  }
  folder = pattern;
  // Each write keeps a backup of the file it replaces: they go into the bench's own folder,
  // never among the user's backups, where they could push out the user's own copies of a
  // file of the same name.
  ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  const auto program = zelvan::testing::MakeMainProgram({.edition = 1, .length = kProgramSize});
  std::ofstream(ProgramPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(program.data()),
             static_cast<std::streamsize>(program.size()));

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  fs::remove_all(folder);
  return 0;
}
