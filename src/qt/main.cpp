#include <QApplication>
#include <optional>

#include "app/run_editor.h"
#include "platform/console.h"
#include "qt/application.h"
#include "qt/qt_host.h"

int main(int argc, char** argv) {
  // Made with the host, once the command line has been read; it outlives every window.
  std::optional<QApplication> application;
  return zelvan::app::RunEditor(
      zelvan::platform::Utf8Arguments(argc, argv), [&](const zelvan::app::HostSetup& setup) {
        zelvan::qt::PrepareApplication(application.emplace(argc, argv));
        return std::make_unique<zelvan::qt::QtHost>(setup.storedSettingsFile);
      });
}
