#include <windows.h>

#include <string>

#include "platform/user_folders.h"
#include "platform/win32_environment.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

fs::path HomeFolder() {
  if (const auto profile = EnvironmentVariable(L"USERPROFILE"); profile && !profile->empty()) {
    return fs::path(*profile);
  }
  // Set by the system for every logged-on user; the drive and path pair is the older form.
  const auto drive = EnvironmentVariable(L"HOMEDRIVE");
  const auto path = EnvironmentVariable(L"HOMEPATH");
  if (drive && path && !drive->empty() && !path->empty()) return fs::path(*drive + *path);
  return {};
}

// The roaming application data, where Windows programs keep the user's settings.
fs::path UserConfigFolder() {
  if (const auto roaming = EnvironmentVariable(L"APPDATA"); roaming && !roaming->empty()) {
    const fs::path folder(*roaming);
    if (folder.is_absolute()) return folder / "Zelvan";
  }
  return {};
}

bool IsInstalledProgramFolder(const fs::path&) { return false; }

// A card in a reader and a robot on USB appear as drives of their own; their roots are where
// a user looks for the robot's files.
std::vector<fs::path> RemovableMediaFolders() {
  std::vector<fs::path> roots;
  const DWORD drives = ::GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if ((drives & (DWORD{1} << letter)) == 0) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', L'\0'};
    if (::GetDriveTypeW(root) == DRIVE_REMOVABLE) roots.emplace_back(root);
  }
  return roots;
}

}  // namespace zelvan::platform
