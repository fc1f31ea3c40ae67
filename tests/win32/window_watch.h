#pragma once

#include "win32/system.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace zelvan::testing {

// The class and the text of a window, as the window system reports them.
inline std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}
inline std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A shown dialog window of thread `thread` (the system's own dialogs included) titled
// `title`; nullptr when none comes within the time.
inline HWND WaitForDialog(DWORD thread, const std::wstring& title,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  struct Search {
    const std::wstring* title;
    HWND found = nullptr;
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    Search search{&title};
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
          auto* search = reinterpret_cast<Search*>(data);
          if (!IsWindowVisible(window) || ClassOf(window) != L"#32770" ||
              TextOf(window) != *search->title) {
            return TRUE;
          }
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

// A shown window of thread `thread` that has a control `controlId` (how the system's own
// dialogs are told apart whatever their title's language); nullptr when none comes in 10 s.
inline HWND WaitForWindowWith(DWORD thread, int controlId) {
  struct Search {
    int controlId;
    HWND found = nullptr;
  };
  for (int tries = 0; tries < 500; ++tries) {
    Search search{controlId};
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
          auto* search = reinterpret_cast<Search*>(data);
          if (!IsWindowVisible(window) || !GetDlgItem(window, search->controlId)) return TRUE;
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(20);
  }
  return nullptr;
}

// Plays a user at the screen while the test's own thread sits in a window's modal loop:
// `steps` run on a second thread, which waits for windows and works them through messages.
// Whatever the steps leave open is then cancelled until the test's thread is out of its
// loops, so a step that missed its window fails the test instead of hanging it.
class WindowWatch {
 public:
  explicit WindowWatch(std::function<void()> steps)
      : thread_(GetCurrentThreadId()), worker_([this, steps = std::move(steps)] {
          steps();
          // Time for the windows the steps closed to go, before anything is cancelled.
          for (int wait = 0; wait < 100 && !done_; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          while (!done_) {
            CancelEverything();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  ~WindowWatch() {
    done_ = true;
    worker_.join();
  }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  DWORD UiThread() const { return thread_; }

 private:
  void CancelEverything() {
    EnumThreadWindows(
        thread_,
        [](HWND window, LPARAM) -> BOOL {
          if (IsWindowVisible(window) && ClassOf(window) == L"#32770") {
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(window, WM_CLOSE, 0, 0);
          }
          return TRUE;
        },
        0);
  }

  DWORD thread_;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace zelvan::testing
