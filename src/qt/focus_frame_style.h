#pragma once

#include <QProxyStyle>

namespace zelvan::qt {

// Fusion with a dotted frame inside the push button that has the keyboard focus. Fusion marks
// it only with a faint outline, and Enter presses the focused button: a user who cannot see
// which one that is presses 閉じる by surprise. Its drop-down lists open as lists below their
// face, so their row limit holds: Fusion's popup form grows as high as the screen.
class FocusFrameStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace zelvan::qt
