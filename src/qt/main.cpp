#include <QApplication>

#include "app/zelvan_app.h"
#include "document/config.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/http.h"
#include "qt/application.h"
#include "qt/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zelvan::qt::PrepareApplication(app);

  const std::filesystem::path configPath =
      zelvan::config::ConfigPathIn(zelvan::platform::ExecutableFolder());
  zelvan::qt::QtHost host;
  host.SetStoredSettingsPath([configPath] {
    return std::filesystem::path(
        zelvan::config::ReadText(configPath, zelvan::config::kStartupPath));
  });
  const zelvan::platform::SystemClock clock;
  zelvan::platform::SystemHttpClient http;
  zelvan::CZelvanApp editor(
      {.host = host, .clock = clock, .http = http, .cardHost = zelvan::platform::CardHostName()},
      configPath);
  return editor.Run();
}
