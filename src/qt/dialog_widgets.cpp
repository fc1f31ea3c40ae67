#include "qt/dialog_widgets.h"

#include "ui/number_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace zelvan::qt {

void AutoRadioButton::nextCheckState() {
  if (onUserCheck) {
    onUserCheck();
  } else {
    setChecked(true);
  }
}

void AutoRadioButton::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && onArrow) {
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        onArrow(false);
        return;
      case Qt::Key_Down:
      case Qt::Key_Right:
        onArrow(true);
        return;
      default:
        break;
    }
  }
  QRadioButton::keyPressEvent(event);
}

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  int delta = 1;
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFocusPolicy(Qt::NoFocus);
    // Held down, an arrow keeps stepping, as the arrows beside a number box do.
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(400);
    arrow->setAutoRepeatInterval(60);
    QObject::connect(arrow, &QToolButton::clicked, this, [this, delta] {
      if (onStep) onStep(delta);
    });
    delta = -1;
  }
}

void SpinArrows::resizeEvent(QResizeEvent* /*event*/) {
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

QValidator::State DigitsValidator::validate(QString& input, int& /*position*/) const {
  // Full-width digits from a Japanese input method become ASCII ones as they are entered.
  for (QChar& ch : input) {
    const std::optional<char> digit = ui::DigitOf(ch.unicode());
    if (!digit) return Invalid;
    ch = QChar(*digit);
  }
  return Acceptable;
}

int TitledFrame::LineTop() const { return fontMetrics().height() / 2; }

void TitledFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // The title sits on the line, a character's width in, with a little air either side.
  const int indent = metrics.averageCharWidth();
  const int pad = std::max(2, metrics.averageCharWidth() / 3);
  const QRect titleRect(indent, 0, metrics.horizontalAdvance(title()) + 2 * pad, metrics.height());
  if (!title().isEmpty()) painter.setClipRegion(QRegion(rect()) - QRegion(titleRect));
  // An etched line in the window's own shades, as the style draws its frames; the style's
  // frame picture itself always starts below a title.
  const QColor window = palette().color(QPalette::Window);
  const QRectF line = QRectF(rect()).adjusted(0.5, LineTop() + 0.5, -1.5, -1.5);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(window.darker(130));
  painter.drawRoundedRect(line, 2, 2);
  painter.setPen(window.lighter(115));
  painter.drawRoundedRect(line.translated(1, 1), 2, 2);
  painter.setClipping(false);
  if (!title().isEmpty()) {
    style()->drawItemText(&painter, titleRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
  }
}

}  // namespace zelvan::qt
