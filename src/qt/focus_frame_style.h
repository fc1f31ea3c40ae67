#pragma once

#include <QProxyStyle>

namespace zelvan::qt {

// Fusion with a dotted frame inside the push button that has the keyboard focus. Fusion marks
// it only with a faint outline, and Enter presses the focused button: a user who cannot see
// which one that is presses 閉じる by surprise.
class FocusFrameStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

}  // namespace zelvan::qt
