/*
 * Draws Fusion's push button, then a dotted rectangle inside its bevel when it holds keyboard
 * focus, and turns off the popup form of drop-down lists.
 */
#include "qt/focus_frame_style.h"

#include <QPainter>
#include <QPen>
#include <QStyleOption>

namespace zelvan::qt {

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  // The base button is painted first so the dotted frame lands on top of it.
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  // Inside the button's bevel, clear of the edge, as the desktop's own buttons draw it.
  const int inset = pixelMetric(PM_DefaultFrameWidth, option, widget) + 2;
  // Saved and restored so the dotted pen and empty brush do not leak into later drawing.
  painter->save();
  QPen pen(option->palette.color(QPalette::ButtonText));
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // The extra -1 keeps the one-pixel outline equally inset on the right and bottom.
  painter->drawRect(option->rect.adjusted(inset, inset, -inset - 1, -inset - 1));
  painter->restore();
}

int FocusFrameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace zelvan::qt
