#include "win32/system.h"

#include "app/run_editor.h"
#include "platform/console.h"
#include "win32/command_line_text.h"
#include "win32/win32_host.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  // No narrow argv here: the arguments are read from the wide command line. A GUI program's
  // standard output goes nowhere unless redirected, so --help and --version find their way
  // to the user through ShowCommandLineText.
  return zelvan::app::RunEditor(
      zelvan::platform::Utf8Arguments(0, nullptr),
      [](const zelvan::app::HostSetup& setup) {
        zelvan::win32::PrepareFrontEnd();
        return std::make_unique<zelvan::win32::Win32Host>(setup.storedSettingsFile);
      },
      zelvan::win32::ShowCommandLineText);
}
