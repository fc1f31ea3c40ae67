// The yardstick for the editor's start-up: a plain dialog of the main window's size that shows
// every caption and label text of the main window's template as a QLabel, in the same font
// and style. It draws the same text as the editor, without its icon, controls or card client.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStyleFactory>

#include "qt/dialog_units.h"
#include "qt/qt_text.h"
#include "resources/dialog_templates.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  const zelvan::ui::DialogTemplate& layout = zelvan::resources::MainWindowTemplate();
  const QFont font = zelvan::qt::DialogFont(layout.fontName, layout.fontPoints);
  app.setFont(font);

  QDialog dialog;
  dialog.setWindowTitle(zelvan::qt::FromUtf8(layout.title));
  const zelvan::qt::DialogUnits units = zelvan::qt::DialogUnits::Of(font);
  dialog.setFixedSize(units.X(layout.rect.width), units.Y(layout.rect.height));
  for (const zelvan::ui::ControlTemplate& control : layout.controls) {
    if (control.caption.empty()) continue;
    auto* label = new QLabel(zelvan::qt::FromUtf8(control.caption), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(units.ToPixels(control.rect));
  }
  return dialog.exec();
}
