#include "qt/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include "qt/dialog_units.h"
#include "qt/focus_frame_style.h"
#include "qt/program_icon.h"
#include "resources/dialog_templates.h"

namespace zelvan::qt {

void PrepareApplication(QApplication& app) {
  // The program speaks Japanese whatever the desktop's language, so the toolkit's own words
  // (Yes, No, Cancel, the file dialog) are Japanese too: an English "Yes" under a Japanese
  // question reads as a different program.
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto* toolkitWords = new QTranslator(&app);
  if (toolkitWords->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(toolkitWords);
  }
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    app.setStyle(new FocusFrameStyle(fusion));  // takes the base style, the application the proxy
  }
  app.setFont(DialogFont(resources::kDialogFont, 9));
  app.setWindowIcon(ProgramIcon());
  app.setDesktopFileName(QStringLiteral("org.example.zelvan"));
  app.setQuitOnLastWindowClosed(false);
}

}  // namespace zelvan::qt
