#include "win32/win32_host.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>

#include "platform/user_folders.h"
#include "resources/string_table.h"
#include "ui/closed_box_answer.h"
#include "win32/busy_window.h"
#include "win32/file_filter.h"
#include "win32/wide_text.h"
#include "win32/win32_dialog.h"

namespace zelvan::win32 {

namespace {

// Room for the longest path the file dialog hands back.
constexpr std::size_t kPathCapacity = 32768;

// The system's own words on the boxes (はい, いいえ, キャンセル) in the program's language.
const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);

// Wakes the task window: posted tasks wait in the host's queue.
constexpr UINT kRunPostedTasks = WM_APP + 1;
constexpr wchar_t kTaskWindowClass[] = L"ZelvanTasks";

ui::StartFolderHints DesktopFolders() {
  return {.removableMedia = platform::RemovableMediaFolders(), .home = platform::HomeFolder()};
}

}  // namespace

void PrepareFrontEnd() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&controls);
}

UINT MessageBoxStyle(ui::MessageStyle style) {
  const ui::MessageLook look = ui::LookOf(style);
  UINT bits = 0;
  switch (look.buttons) {
    case ui::MessageButtons::Ok:
      bits = MB_OK;
      break;
    case ui::MessageButtons::OkCancel:
      bits = MB_OKCANCEL;
      break;
    case ui::MessageButtons::YesNo:
      bits = MB_YESNO;
      break;
    case ui::MessageButtons::YesNoCancel:
      bits = MB_YESNOCANCEL;
      break;
  }
  switch (look.icon) {
    case ui::MessageIcon::Exclamation:
      bits |= MB_ICONEXCLAMATION;
      break;
    case ui::MessageIcon::Question:
      bits |= MB_ICONQUESTION;
      break;
    case ui::MessageIcon::Warning:
      bits |= MB_ICONWARNING;
      break;
    case ui::MessageIcon::Information:
      bits |= MB_ICONINFORMATION;
      break;
  }
  // The first button is the default, as in every message box of the program.
  return bits | MB_DEFBUTTON1;
}

ui::Answer AnswerOf(int result, ui::MessageStyle style) {
  switch (result) {
    case IDOK:
      return ui::Answer::Ok;
    case IDYES:
      return ui::Answer::Yes;
    case IDNO:
      return ui::Answer::No;
    case IDCANCEL:
      return ui::Answer::Cancel;
    default:
      return ui::ClosedBoxAnswer(style);
  }
}

Win32Host::Win32Host(std::function<std::filesystem::path()> storedSettingsPath) {
  SetStoredSettingsPath(std::move(storedSettingsPath));
  std::fill(std::begin(customColours_), std::end(customColours_), RGB(255, 255, 255));
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW taskClass{};
  taskClass.lpfnWndProc = TaskWindowProc;
  taskClass.hInstance = instance;
  taskClass.lpszClassName = kTaskWindowClass;
  // A second host finds the class already there.
  RegisterClassW(&taskClass);
  taskWindow_ = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
  SetWindowLongPtrW(taskWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  timers_ = std::make_shared<ui::TimerTasks>(
      [window = taskWindow_](ui::TimerTasks::Id id) { KillTimer(window, id); });
}

// Destroying the window ends its timers, and a wake-up still queued for it goes nowhere; the
// queue then drops the tasks that never ran.
Win32Host::~Win32Host() { DestroyWindow(taskWindow_); }

LRESULT CALLBACK Win32Host::TaskWindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host && message == WM_TIMER) {
    host->timers_->Fire(wParam);
    return 0;
  }
  if (host && message == kRunPostedTasks) {
    host->posted_.RunAll();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

ui::Timer Win32Host::StartTimer(std::chrono::milliseconds delay, std::function<void()> task) {
  const auto span =
      std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, USER_TIMER_MAXIMUM);
  const UINT_PTR id = nextTimer_++;
  if (!SetTimer(taskWindow_, id, static_cast<UINT>(span), nullptr)) return {};
  return timers_->Keep(id, std::move(task));
}

void Win32Host::PostToUiThread(std::function<void()> task) {
  // One wake-up stands for every task queued behind it.
  if (posted_.Add(std::move(task))) PostMessageW(taskWindow_, kRunPostedTasks, 0, 0);
}

HWND Win32Host::VisibleTop() const {
  for (auto dialog = open_.rbegin(); dialog != open_.rend(); ++dialog) {
    HWND window = (*dialog)->Window();
    if (window && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

ui::Answer Win32Host::Message(int stringId, ui::MessageStyle style,
                              std::span<const std::string> args) {
  HWND owner = VisibleTop();
  UINT bits = MessageBoxStyle(style);
  // Without a shown window the box stands alone, yet keeps the program's other windows still.
  if (!owner) bits |= MB_TASKMODAL | MB_SETFOREGROUND;
  const int result = MessageBoxExW(owner, Wide(resources::FormatMessage(stringId, args)).c_str(),
                                   L"Zelvan", bits, kJapanese);
  return AnswerOf(result, style);
}

std::optional<std::string> Win32Host::OpenFile(const ui::FileRequest& request) {
  const std::wstring filter = FileDialogFilter(request.filter);
  std::wstring extension = Wide(request.defaultExtension);
  extension.erase(0, extension.find_first_not_of(L'.'));
  std::wstring file = Wide(request.initialName);
  file.resize(kPathCapacity, L'\0');

  std::wstring folder = Wide(request.initialFolder);
  // Left to itself the dialog opens in the working folder, the program's own when started
  // from the desktop, where no robot file ever is.
  if (const auto start = folders_.StartFolder(request, DesktopFolders)) folder = start->wstring();

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = VisibleTop();
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The working folder stays the process's own, as relative paths in the editor expect.
  dialog.Flags =
      OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  if (!request.mayNameNewFile) dialog.Flags |= OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  file.resize(file.find(L'\0'));
  if (file.empty()) return std::nullopt;
  folders_.Remember(request, std::filesystem::path(file));
  return Utf8(file);
}

std::optional<ui::Rgb> Win32Host::PickColour(ui::Rgb preset) {
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = VisibleTop();
  dialog.rgbResult = RGB(preset.red, preset.green, preset.blue);
  dialog.lpCustColors = customColours_;
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!ChooseColorW(&dialog)) return std::nullopt;
  return ui::Rgb{GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult),
                 GetBValue(dialog.rgbResult)};
}

int Win32Host::RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) {
  HWND owner = VisibleTop();
  Win32Dialog window(dialog, controller);
  open_.push_back(&window);
  struct Pop {
    std::vector<Win32Dialog*>& open;
    ~Pop() { open.pop_back(); }
  } pop{open_};
  return window.RunModal(owner);
}

ui::BusyScope Win32Host::Busy(std::string_view item) {
  return ui::BusyScopeOver(
      std::make_shared<BusyWindow>(VisibleTop(), std::string(item), busyDelay_));
}

}  // namespace zelvan::win32
