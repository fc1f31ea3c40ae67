// zelvan.exe, a program without a console of its own, started as from a command prompt (the
// text goes to the prompt's console) and as from the desktop (no standard output, no console:
// the text comes in a message box). A redirected output is tested by command_line_text_test.sh.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "version/zelvan_version.h"
#include "win32/system.h"
#include "win32/wide_text.h"
#include "win32/window_watch.h"

namespace zelvan::testing {
namespace {

// The editor is built beside this suite.
std::filesystem::path EditorBesideThisSuite() {
  std::array<wchar_t, MAX_PATH> own{};
  ::GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
  return std::filesystem::path(own.data()).parent_path() / "zelvan.exe";
}

// Starts zelvan.exe ARGUMENTS with no standard handles, in this program's console unless
// `detached`.
PROCESS_INFORMATION StartEditor(const wchar_t* arguments, bool detached) {
  std::wstring command = L"\"" + EditorBesideThisSuite().wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // all three none
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                        detached ? DETACHED_PROCESS : 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "zelvan.exe did not start: " << ::GetLastError();
  }
  return process;
}

// Waits for the end of a started editor: its exit status (99 when killed).
DWORD ExitStatusOf(const PROCESS_INFORMATION& process) {
  if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "zelvan.exe did not end";
    ::TerminateProcess(process.hProcess, 99);
    ::WaitForSingleObject(process.hProcess, 10000);
  }
  DWORD status = 99;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}

TEST(ZelvanExe, StartedFromAConsoleTheHelpIsWrittenInIt) {
  // A console of the test's own, whose screen it reads back; the suite's output goes on
  // through the handles it already holds.
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  const HANDLE screen =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  const PROCESS_INFORMATION process = StartEditor(L"--help", false);
  if (process.hProcess) {
    EXPECT_EQ(ExitStatusOf(process), 0u);
  }

  // The screen's first row, without the blanks that fill it.
  std::array<wchar_t, 80> row{};
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, 0},
                                &read);
  std::string firstLine = win32::Utf8(std::wstring_view(row.data(), read));
  firstLine.erase(firstLine.find_last_not_of(' ') + 1);
  EXPECT_EQ(firstLine, "usage: zelvan [--ini PATH] [--help] [--version]");
  ::CloseHandle(screen);
  ::FreeConsole();
}

TEST(ZelvanExe, WithNowhereToPrintTheVersionComesInAMessageBox) {
  const PROCESS_INFORMATION process = StartEditor(L"--version", true);
  ASSERT_NE(process.hProcess, nullptr);
  const HWND box = WaitForDialog(process.dwThreadId, L"Zelvan");
  if (box) {
    EXPECT_EQ(win32::Utf8(TextOf(::GetDlgItem(box, 0xFFFF))),
              "zelvan " + std::string(kVersion) + "\n");
    EXPECT_NE(::GetDlgItem(box, IDOK), nullptr);
    EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  } else {
    ADD_FAILURE() << "no message box";
  }
  EXPECT_EQ(ExitStatusOf(process), 0u);
}

}  // namespace
}  // namespace zelvan::testing
