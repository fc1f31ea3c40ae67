#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "platform/paths.h"
#include "platform/utf16.h"

namespace zelvan::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8OfPath(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void UseUtf8StandardStreams() {
  for (FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
  // Only a console has a code page; a pipe or a file takes the bytes as they are.
  (void)::SetConsoleOutputCP(CP_UTF8);
}

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// A console shows UTF-16 whatever its code page; UTF-8 bytes would show as the code page's
// characters.
void WriteConsoleText(HANDLE console, std::string_view utf8) {
  const std::u16string units =
      Utf16OfUtf8(utf8, LoneSurrogates::Replace).value_or(std::u16string());
  std::u16string_view rest = units;
  while (!rest.empty()) {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
    DWORD written = 0;
    if (!::WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0) return;
    rest.remove_prefix(written);
  }
}

void WriteBytes(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), count, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace

bool WriteToParentConsole(std::string_view utf8) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) {
    if (IsConsole(out)) {
      WriteConsoleText(out, utf8);
      return true;
    }
    if (::GetFileType(out) != FILE_TYPE_UNKNOWN) {
      WriteBytes(out, utf8);
      return true;
    }
  }
  // A GUI program started from a command prompt gets no handle to its console: it borrows
  // it for the write and lets it go, so the prompt stays the prompt's. One already in a
  // console (Wine gives a GUI program its parent's) writes there.
  const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached && ::GetLastError() != ERROR_ACCESS_DENIED) return false;
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  const bool opened = console != INVALID_HANDLE_VALUE;
  if (opened) {
    WriteConsoleText(console, utf8);
    ::CloseHandle(console);
  }
  if (attached) ::FreeConsole();
  return opened;
}

}  // namespace zelvan::platform
