#include "win32/system.h"

#include "app/zelvan_app.h"
#include "document/config.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "win32/win32_host.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  zelvan::win32::PrepareFrontEnd();

  const std::filesystem::path configPath =
      zelvan::config::ConfigPathIn(zelvan::platform::ExecutableFolder());
  zelvan::win32::Win32Host host;
  host.SetStoredSettingsPath([configPath] {
    return zelvan::platform::PathFromUtf8(
        zelvan::config::ReadText(configPath, zelvan::config::kStartupPath));
  });
  const zelvan::platform::SystemClock clock;
  zelvan::platform::SystemHttpClient http;
  zelvan::CZelvanApp editor(
      {.host = host, .clock = clock, .http = http, .cardHost = zelvan::platform::CardHostName()},
      configPath);
  return editor.Run();
}
