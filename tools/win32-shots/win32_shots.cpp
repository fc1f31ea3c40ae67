// Photographs zelvan.exe's windows as a user meets them: starts the program, works it through
// the window system's messages as a user's clicks would, and writes each window, frame and
// all, as it stands on the screen. Run it under Wine with a display (Xvfb); see
// win32-shots.sh, which prepares the program's folder, a sample card and the Wine prefix.
//
//   win32-shots ZELVAN_EXE OUTPUT_FOLDER CARD_FOLDER [SERVO_LOG_NAME]
//   win32-shots ZELVAN_EXE OUTPUT_FOLDER --busy
//
// The card's address window (134) is photographed after a closed port of 127.0.0.1 was tried;
// the backup history (135) after a write of STARTUP.XML, with its restore question.
// The options window is photographed as it opens, after the standard program was read with the
// companion edition's radio (message 155 with it), and after it was read as itself.
// The servo log is CARD_FOLDER\ADDON\サーボ01.LOG unless another name is given. The remote
// connection is started on CARD_FOLDER\fresh, which has no REMOTE.LOG yet. With --busy
// the program is set to read from a card that never answers: the progress window of its
// opening read, then キャンセル.

#include <windows.h>

#include <dlgs.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "png_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

DWORD program = 0;  // the process being photographed

std::wstring TitleOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// For messages: the C library would print a wide text in the "C" locale, which has no
// Japanese.
std::string Utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// A shown top-level window of the program matching `wanted`; nullptr after the time-out.
template <class Wanted>
HWND WaitFor(Wanted wanted, std::chrono::milliseconds timeout = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    struct Search {
      Wanted* wanted;
      HWND found = nullptr;
    } search{&wanted};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* search = reinterpret_cast<Search*>(data);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          if (process != program || !IsWindowVisible(window) || !(*search->wanted)(window)) {
            return TRUE;
          }
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

HWND WaitForTitle(const std::wstring& title) {
  return WaitFor([&](HWND window) { return TitleOf(window) == title; });
}

void WaitGone(HWND window) {
  for (int i = 0; i < 400 && IsWindow(window) && IsWindowVisible(window); ++i) {
    std::this_thread::sleep_for(50ms);
  }
}

// The window as it stands on the screen, frame included, once it has painted.
bool Capture(HWND window, const fs::path& file) {
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  std::this_thread::sleep_for(1500ms);
  RECT area{};
  GetWindowRect(window, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
  SelectObject(memory, old);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    rgb.push_back(bgra[i * 4 + 2]);
    rgb.push_back(bgra[i * 4 + 1]);
    rgb.push_back(bgra[i * 4]);
  }
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const bool written = zelvan::shots::WritePng(file, width, height, rgb);
  std::fprintf(stderr, "%s %ls (%dx%d)\n", written ? "wrote" : "could not write", file.c_str(),
               width, height);
  return written;
}

// A click on button id of a dialog, as the button reports it.
void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Says what went wrong and which of the program's windows are up instead.
bool Fail(const char* what) {
  std::fprintf(stderr, "win32-shots: %s; the program shows:\n", what);
  EnumWindows(
      [](HWND window, LPARAM) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == program) {
          std::fprintf(stderr, "  \"%s\"%s\n", Utf8(TitleOf(window)).c_str(),
                       IsWindowVisible(window) ? "" : " (hidden)");
        }
        return TRUE;
      },
      0);
  return false;
}

// Answers the file dialog that shows next with file.
bool ChooseFile(const fs::path& file) {
  HWND files = WaitFor([](HWND window) { return GetDlgItem(window, cmb1) != nullptr; });
  if (!files) return false;
  HWND name = GetDlgItem(files, cmb13);
  if (!name) name = GetDlgItem(files, edt1);
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.wstring().c_str()));
  PostMessageW(files, WM_COMMAND, IDOK, 0);
  WaitGone(files);
  return true;
}

// The options window as it opens on the add-on program, with the program's colour beside
// 任意色設定; the standard program read with the companion radio (155 and the window with
// nothing to choose); then read with its own radio, a second load of another edition.
bool PhotographOptions(const fs::path& out, const fs::path& card, HWND main) {
  Click(main, 8);
  HWND window = WaitForTitle(L"メインプログラム編集ダイアログ");
  if (!window) return Fail("the options window did not show");
  Capture(window, out / "options-130.png");
  const fs::path standard = card / L"main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";
  PostMessageW(GetDlgItem(window, 1075), BM_CLICK, 0, 0);
  Click(window, 4);
  if (!ChooseFile(standard)) return Fail("the program's file dialog did not show");
  HWND refused = WaitForTitle(L"Zelvan");
  if (!refused) return Fail("message 155 did not show");
  Capture(refused, out / "message-155.png");
  PostMessageW(refused, WM_COMMAND, IDOK, 0);
  WaitGone(refused);
  std::this_thread::sleep_for(500ms);
  Capture(window, out / "options-130-refused.png");
  PostMessageW(GetDlgItem(window, 1073), BM_CLICK, 0, 0);
  Click(window, 4);
  if (!ChooseFile(standard)) return Fail("the program's file dialog did not show again");
  std::this_thread::sleep_for(500ms);
  Capture(window, out / "options-130-second.png");
  PostMessageW(window, WM_CLOSE, 0, 0);
  WaitGone(window);
  return true;
}

// The backup history after a write of STARTUP.XML: a changed value written (its backup made),
// the window from the system menu's item 48, the newest backup chosen as a user would with the
// arrow key, then 元に戻す's question, answered no.
bool PhotographHistory(const fs::path& out, HWND main) {
  SetDlgItemTextW(main, 1004, L"41");
  Click(main, 5);
  HWND written = WaitForTitle(L"Zelvan");
  if (!written) return Fail("the write's message did not show");
  PostMessageW(written, WM_COMMAND, IDOK, 0);
  WaitGone(written);
  PostMessageW(main, WM_SYSCOMMAND, 48, 0);
  HWND history = WaitForTitle(L"バックアップ履歴");
  if (!history) return Fail("the backup history did not show");
  HWND table = GetDlgItem(history, 1300);
  PostMessageW(table, WM_KEYDOWN, VK_HOME, 0);
  PostMessageW(table, WM_KEYUP, VK_HOME, 0);
  HWND restore = GetDlgItem(history, 1305);
  for (int i = 0; i < 100 && !IsWindowEnabled(restore); ++i) std::this_thread::sleep_for(50ms);
  if (!IsWindowEnabled(restore)) return Fail("choosing the newest backup did not enable 元に戻す");
  Capture(history, out / "history-135.png");
  Click(history, 1305);
  HWND question = WaitForTitle(L"Zelvan");
  if (!question) return Fail("the restore question did not show");
  Capture(question, out / "message-170.png");
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  WaitGone(question);
  PostMessageW(history, WM_COMMAND, IDCANCEL, 0);
  WaitGone(history);
  return true;
}

bool Photograph(const fs::path& out, const fs::path& card, const std::wstring& servoLogName) {
  HWND main = WaitForTitle(L"ネルカ設定ファイルエディター");
  if (!main) return Fail("the main window did not show");
  Capture(main, out / "main-102.png");

  // The About box, from the system menu's item.
  PostMessageW(main, WM_SYSCOMMAND, 16, 0);
  HWND about = WaitForTitle(L"バージョン情報 Zelvan");
  if (!about) return Fail("the About box did not show");
  Capture(about, out / "about-100.png");
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  WaitGone(about);

  // The card's address, from the system menu's next item: a closed port of 127.0.0.1 tried.
  PostMessageW(main, WM_SYSCOMMAND, 32, 0);
  HWND address = WaitForTitle(L"FlashAirの接続先");
  if (!address) return Fail("the card's address window did not show");
  SetDlgItemTextW(address, 1200, L"127.0.0.1:9");
  Click(address, 1201);
  for (int i = 0; i < 100 && GetWindowTextLengthW(GetDlgItem(address, 1202)) == 0; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  Capture(address, out / "address-134.png");
  PostMessageW(address, WM_COMMAND, IDCANCEL, 0);
  WaitGone(address);

  if (!PhotographOptions(out, card, main)) return false;
  if (!PhotographHistory(out, main)) return false;

  const struct {
    int button;
    const wchar_t* title;
    const char* file;
  } dialogs[] = {
      {7, L"初期化設定ダイアログ", "chara-129.png"},
  };
  for (const auto& dialog : dialogs) {
    Click(main, dialog.button);
    HWND window = WaitForTitle(dialog.title);
    if (!window) return Fail("a dialog did not show");
    Capture(window, out / dialog.file);
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitGone(window);
  }

  // The servo log: the file dialog, then the servo selection.
  Click(main, 9);
  HWND files = WaitFor([](HWND window) { return GetDlgItem(window, cmb1) != nullptr; });
  if (!files) return Fail("the file dialog did not show");
  Capture(files, out / "file-dialog.png");
  HWND name = GetDlgItem(files, cmb13);
  if (!name) name = GetDlgItem(files, edt1);
  const std::wstring servoLog = (card / L"ADDON" / servoLogName).wstring();
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(servoLog.c_str()));
  PostMessageW(files, WM_COMMAND, IDOK, 0);
  HWND servos = WaitFor([](HWND window) {
    const std::wstring title = TitleOf(window);
    return title == L"サーボログ適応サーボ選択" || title == L"Zelvan";
  });
  if (!servos) return Fail("neither the servo selection nor a message showed");
  const bool selection = TitleOf(servos) != L"Zelvan";
  Capture(servos, out / (selection ? "servo-log-131.png" : "servo-log-message.png"));
  PostMessageW(servos, WM_COMMAND, IDCANCEL, 0);
  WaitGone(servos);
  if (!selection) return Fail("the servo log was refused");

  // The remote connection on a card that has never had one: the file dialog takes the
  // REMOTE.LOG the connection is about to write.
  const fs::path fresh = card / L"fresh" / L"ADDON" / L"REMOTE.LOG";
  fs::create_directories(fresh.parent_path());
  PostMessageW(GetDlgItem(main, 1047), BM_CLICK, 0, 0);
  HWND start = WaitForTitle(L"Zelvan");
  if (!start) return Fail("message 135 did not show");
  PostMessageW(start, WM_COMMAND, IDOK, 0);
  WaitGone(start);
  HWND remote = WaitFor([](HWND window) { return GetDlgItem(window, cmb1) != nullptr; });
  if (!remote) return Fail("the remote-file dialog did not show");
  HWND remoteName = GetDlgItem(remote, cmb13);
  if (!remoteName) remoteName = GetDlgItem(remote, edt1);
  SendMessageW(remoteName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fresh.c_str()));
  Capture(remote, out / "file-dialog-new-remote-log.png");
  PostMessageW(remote, WM_COMMAND, IDOK, 0);
  WaitGone(remote);
  for (int i = 0; i < 100 && !fs::exists(fresh); ++i) std::this_thread::sleep_for(50ms);
  if (!fs::exists(fresh)) return Fail("the new REMOTE.LOG was not taken");
  // Connected, the robot following each change.
  HWND autoSend = GetDlgItem(main, 1080);
  for (int i = 0; i < 100 && !IsWindowEnabled(autoSend); ++i) std::this_thread::sleep_for(50ms);
  if (!IsWindowEnabled(autoSend)) return Fail("自動送信 was not enabled while connected");
  PostMessageW(autoSend, BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && SendMessageW(autoSend, BM_GETCHECK, 0, 0) != BST_CHECKED; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  Capture(main, out / "main-102-auto-send.png");
  PostMessageW(GetDlgItem(main, 1047), BM_CLICK, 0, 0);

  // A changed value, then the close box: the close question.
  HWND box = GetDlgItem(main, 1004);
  PostMessageW(box, WM_CHAR, L'5', 1);
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  HWND question = WaitForTitle(L"Zelvan");
  if (!question) return Fail("the close question did not show");
  Capture(question, out / "close-question.png");
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  return true;
}

// The progress window of the opening read from a silent card, before the main window shows;
// キャンセル ends the wait, and the main window opens without the card's values.
bool PhotographBusy(const fs::path& out) {
  HWND busy = WaitForTitle(L"Zelvan");
  if (!busy) return Fail("the progress window did not show");
  // Let the bytes line and the file's name settle.
  std::this_thread::sleep_for(1s);
  Capture(busy, out / "busy-132.png");
  Click(busy, IDCANCEL);
  HWND main = WaitForTitle(L"ネルカ設定ファイルエディター");
  if (!main) return Fail("the main window did not show after キャンセル");
  Capture(main, out / "main-after-cancel.png");
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: win32-shots ZELVAN_EXE OUTPUT_FOLDER CARD_FOLDER [SERVO_LOG_NAME]\n");
    return 2;
  }
  const fs::path exe = fs::absolute(argv[1]);
  const fs::path out = argv[2];
  fs::create_directories(out);
  std::wstring command = L"\"" + exe.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      exe.parent_path().c_str(), &startup, &started)) {
    std::fprintf(stderr, "win32-shots: cannot start %s\n", Utf8(exe.wstring()).c_str());
    return 1;
  }
  program = started.dwProcessId;
  const bool done = std::wstring(argv[3]) == L"--busy"
                        ? PhotographBusy(out)
                        : Photograph(out, argv[3], argc == 5 ? argv[4] : L"サーボ01.LOG");
  if (WaitForSingleObject(started.hProcess, done ? 20000 : 0) != WAIT_OBJECT_0) {
    TerminateProcess(started.hProcess, 1);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return done ? 0 : 1;
}
