#include "fake_card_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace zelvan::card::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Wine's own export: the Linux path of a Windows one, for the Linux fake card's arguments.
std::optional<std::string> UnixPathOf(const std::filesystem::path& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto toUnix = kernel ? reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
                                   GetProcAddress(kernel, "wine_get_unix_file_name")))
                             : nullptr;
  if (!toUnix) return std::nullopt;
  char* unixPath = toUnix(path.wstring().c_str());
  if (!unixPath) return std::nullopt;
  std::string text(unixPath);
  HeapFree(GetProcessHeap(), 0, unixPath);
  return text;
}

// One argument of a Windows command line, as the receiving end splits it again.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote itself escaped.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring Wide(std::string_view utf8) {
  return std::filesystem::path(
             std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()))
      .wstring();
}

std::filesystem::path MakeTemporaryFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("card-test-" + std::to_string(random()) + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return folder;
  }
  return {};
}

// The port line the card writes once it listens; the file appears whole.
unsigned WaitForPort(const std::filesystem::path& file, std::chrono::seconds limit) {
  const auto end = SteadyClock::now() + limit;
  while (SteadyClock::now() < end) {
    std::ifstream in(file, std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (line.find('\n') != std::string::npos) return static_cast<unsigned>(std::stoul(line));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

}  // namespace

FakeCardProcess::FakeCardProcess(std::vector<std::string> misbehaviours) {
  folder_ = MakeTemporaryFolder();
  if (folder_.empty()) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  root_ = folder_ / "card";
  log_ = folder_ / "requests.log";
  portFile_ = folder_ / "port";
  stopFile_ = folder_ / "stop";
  std::filesystem::create_directory(root_);

  const auto unixFolder = UnixPathOf(folder_);
  if (!unixFolder) {
    ADD_FAILURE() << "the fake card is a Linux program: the tests run under Wine";
    return;
  }
  std::vector<std::string> args = {FAKE_CARD_PATH,
                                   "--root",
                                   *unixFolder + "/card",
                                   "--log",
                                   *unixFolder + "/requests.log",
                                   "--port-file",
                                   *unixFolder + "/port",
                                   "--stop-file",
                                   *unixFolder + "/stop",
                                   "--time-limit",
                                   "120"};
  for (std::string& mode : misbehaviours) {
    args.emplace_back("--misbehave");
    args.push_back(std::move(mode));
  }
  std::wstring commandLine;
  for (const std::string& arg : args) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += Quoted(Wide(arg));
  }

  // Wine runs a Linux program from CreateProcess, with no handle to it and without the pipes
  // a Windows child would get: the port comes through a file, and so does the stop.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start " << FAKE_CARD_PATH << " (error " << GetLastError() << ")";
    return;
  }
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  port_ = WaitForPort(portFile_, std::chrono::seconds(10));
  if (port_ == 0) ADD_FAILURE() << "the fake card did not report its port";
}

FakeCardProcess::~FakeCardProcess() {
  if (!stopFile_.empty()) {
    std::ofstream(stopFile_).put('\n');
    // The card removes its port file as it goes; it looks for the stop file every 200 ms and
    // lets a connection it still serves finish for up to 3 s.
    const auto end = SteadyClock::now() + std::chrono::seconds(5);
    while (std::filesystem::exists(portFile_) && SteadyClock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// WinINet is opened for direct connections only: no proxy stands in the way.
void BypassProxies() {}

}  // namespace zelvan::card::testing
