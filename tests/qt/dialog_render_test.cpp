/*
 * Builds each dialog template into a QtDialog and checks the widgets against the template: each
 * control's widget class, caption, initial state and tab order, and, when a Japanese font is
 * installed, that captions fit, that frames hold their controls below their titles and that no two
 * controls overlap. The parameterised fixture builds one dialog per id from AllDialogIds and never
 * calls Initialise or show, so the checks see the widgets as the constructor leaves them. The
 * standalone tests paint widgets to images to check the direction labels' spacing and the push
 * button's focus frame. They also open a long drop-down list to measure its height, and check the
 * font, how the layout scales with the template's point size, and the window flags.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "qt/dialog_units.h"
#include "qt/dialog_widgets.h"
#include "qt/qt_dialog.h"
#include "resources/dialog_templates.h"
#include "support/recording_controller.h"

namespace zelvan::qt {
namespace {

using ui::ControlKind;
using zelvan::testing::RecordingController;

// Passes the view's length explicitly, so a caption held as a string_view need not be
// null-terminated.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the trace text for one control from its position in the template, its id and its caption,
// so a failure in a dialog with many controls names one control. For example, index 3 of dialog
// 100 with id 1004 and caption "x" reads: dialog 100, control #3 (id 1004 "x").
std::string Describe(const ui::DialogTemplate& dialog, std::size_t index) {
  const auto& control = dialog.controls[index];
  return "dialog " + std::to_string(dialog.id) + ", control #" + std::to_string(index) + " (id " +
         std::to_string(control.id) + " \"" + std::string(control.caption) + "\")";
}

// The parameter is a dialog id. SetUp only constructs the dialog, so every test in this fixture
// sees its widgets before Initialise and before the window is shown.
class RenderedDialog : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // An unknown id gives null. The fatal assertion ends SetUp there, and Google Test then skips
    // the test body, so nothing dereferences the null pointer.
    layout_ = resources::FindDialogTemplate(GetParam());
    ASSERT_NE(layout_, nullptr);
    dialog_ = std::make_unique<QtDialog>(*layout_, controller_, nullptr);
  }

  // Points into the template table. The tests index its controls in step with dialog_->Widgets(),
  // relying on one widget per control in template order.
  const ui::DialogTemplate* layout_ = nullptr;
  // Declared before dialog_, so it is destroyed after the dialog it was handed to.
  RecordingController controller_;
  std::unique_ptr<QtDialog> dialog_;
};

// A widget of the wrong class fails the ASSERT and ends the whole test, because all controls are
// checked inside this one loop.
TEST_P(RenderedDialog, EveryControlHasItsIdKindCaptionAndInitialState) {
  const auto& widgets = dialog_->Widgets();
  // The two lists are indexed together below, so their sizes must match first.
  ASSERT_EQ(widgets.size(), layout_->controls.size());
  EXPECT_EQ(dialog_->windowTitle(), FromUtf8(layout_->title));
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const ui::ControlTemplate& control = layout_->controls[i];
    QWidget* widget = widgets[i];
    SCOPED_TRACE(Describe(*layout_, i));
    // Controls carrying kStaticId have no id of their own to look up, so only the others are
    // checked through Widget(id).
    if (control.id != ui::kStaticId) {
      EXPECT_EQ(dialog_->Widget(control.id), widget);
    }
    const QString caption = FromUtf8(control.caption);
    switch (control.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton: {
        auto* button = qobject_cast<QPushButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), caption);
        // A plain PushButton must not become the default button; only DefaultPushButton does.
        EXPECT_EQ(button->isDefault(), control.kind == ControlKind::DefaultPushButton);
        break;
      }
      case ControlKind::AutoCheckBox: {
        auto* box = qobject_cast<QCheckBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), caption);
        EXPECT_FALSE(box->isChecked());
        break;
      }
      case ControlKind::AutoRadioButton: {
        auto* radio = qobject_cast<QRadioButton*>(widget);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->text(), caption);
        EXPECT_FALSE(radio->isChecked());
        // The dialog runs the groups; a toolkit group would refuse to clear them.
        EXPECT_FALSE(radio->autoExclusive());
        break;
      }
      case ControlKind::EditBox: {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty());
        // A validator is present exactly when the template marks the box digitsOnly.
        EXPECT_EQ(edit->validator() != nullptr, control.digitsOnly);
        break;
      }
      case ControlKind::SpinButton:
        EXPECT_NE(dynamic_cast<SpinArrows*>(widget), nullptr);
        break;
      case ControlKind::GroupBox: {
        auto* frame = qobject_cast<QGroupBox*>(widget);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), caption);
        // Mouse events pass through the group box to whatever lies under it, so the box never
        // takes a click meant for the controls inside it.
        EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
        break;
      }
      case ControlKind::StaticLabel: {
        auto* label = qobject_cast<QLabel*>(widget);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), caption);
        break;
      }
      case ControlKind::DropDownList: {
        auto* list = qobject_cast<QComboBox*>(widget);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0);
        // An empty list has no current item, so the index is -1.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_LE(list->maxVisibleItems(), ui::kMaxListRows);
        break;
      }
      case ControlKind::ColourSwatch: {
        auto* swatch = qobject_cast<QFrame*>(widget);
        ASSERT_NE(swatch, nullptr);
        // Going by this test, the swatch starts with no fill. Setting a colour turns the fill on
        // and puts the colour in the Window role, and setting nullopt turns the fill off again.
        EXPECT_FALSE(swatch->autoFillBackground());
        dialog_->SetColour(control.id, ui::Rgb{1, 2, 3});
        EXPECT_TRUE(swatch->autoFillBackground());
        EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(1, 2, 3));
        dialog_->SetColour(control.id, std::nullopt);
        EXPECT_FALSE(swatch->autoFillBackground());
        break;
      }
      case ControlKind::Icon: {
        auto* picture = qobject_cast<QLabel*>(widget);
        ASSERT_NE(picture, nullptr);
        // An icon is a label with a pixmap. The fit check in the next test skips labels like this.
        EXPECT_FALSE(picture->pixmap().isNull());
        break;
      }
      case ControlKind::ListView: {
        auto* table = qobject_cast<QTreeWidget*>(widget);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->topLevelItemCount(), 0);
        EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Header sections do not respond to clicks, so clicking a column heading does nothing.
        EXPECT_FALSE(table->header()->sectionsClickable());
        break;
      }
    }
    EXPECT_EQ(widget->isEnabled(), !control.disabled);
    // isVisibleTo is used because the dialog is never shown here. isVisible would be false for
    // every widget, while isVisibleTo reflects only the control's own hidden flag.
    EXPECT_EQ(widget->isVisibleTo(dialog_.get()), !control.hidden);
    if (control.id != ui::kStaticId) {
      // Asked before the window is shown, as the controllers' initialisation does.
      EXPECT_EQ(dialog_->IsEnabled(control.id), !control.disabled);
      EXPECT_EQ(dialog_->IsVisible(control.id), !control.hidden);
    }
  }
}

// Follows the focus chain once round from the first tab stop and keeps the widgets that take Tab
// focus and belong to the template. For example, tab stops on controls 0, 2 and 5 must be met in
// the order 0, 2, 5; widgets in the chain that are not in Widgets() are passed over.
TEST_P(RenderedDialog, TabVisitsTheTabStopsInTemplateOrder) {
  const auto& widgets = dialog_->Widgets();
  std::vector<QWidget*> expected;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (layout_->controls[i].tabStop) expected.push_back(widgets[i]);
  }
  // With no tab stop in the template, the walk would have no start.
  ASSERT_FALSE(expected.empty());
  std::vector<QWidget*> visited;
  QWidget* at = expected.front();
  do {
    if ((at->focusPolicy() & Qt::TabFocus) &&
        std::find(widgets.begin(), widgets.end(), at) != widgets.end()) {
      visited.push_back(at);
    }
    at = at->nextInFocusChain();
  } while (at != expected.front());
  EXPECT_EQ(visited, expected);
}

// What a user sees: every caption whole inside its control with the dialog's font, frames
// that hold their controls below their titles, and no control drawn over another.
TEST_P(RenderedDialog, CaptionsFitAndControlsStayApartInsideTheirFrames) {
  // Resolved before the skip so that the trace below can name the family actually in use.
  const QFontInfo font(dialog_->font());
  if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
    GTEST_SKIP() << "no Japanese font installed; the layout is measured against one";
  }
  const auto& widgets = dialog_->Widgets();
  QStyle* style = dialog_->style();
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    SCOPED_TRACE(Describe(*layout_, i) + " in " + font.family().toStdString());
    QWidget* widget = widgets[i];
    const QFontMetrics metrics(widget->font());
    // The caption must fit in the style's contents rectangle for that kind of button. Using
    // TextShowMnemonic measures an & as the underline it draws, not as a character.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QRect room;
      if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
      } else {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = style->subElementRect(qobject_cast<QRadioButton*>(button)
                                         ? QStyle::SE_RadioButtonContents
                                         : QStyle::SE_CheckBoxContents,
                                     &option, button);
      }
      const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
      EXPECT_LE(text.width(), room.width());
      EXPECT_LE(text.height(), room.height());
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
      // The 10000-pixel height keeps wrapping from being cut off, so the bounding box shows the
      // full height the wrapped text needs at the label's width.
      const QRect needed =
          metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
      EXPECT_LE(needed.width(), label->width());
      // heightForWidth must fit as well, so a wrapped label has no lines clipped at its bottom.
      EXPECT_LE(label->heightForWidth(label->width()), label->height());
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
      QStyleOptionGroupBox option;
      option.initFrom(frame);
      option.text = frame->title();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      // Translated by the frame's position into dialog coordinates, so it compares directly with
      // its siblings' geometries.
      const QRect title =
          style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame)
              .translated(frame->pos());
      const QRect inside =
          style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame)
              .translated(frame->pos());
      EXPECT_LE(title.right(), frame->geometry().right());
      for (std::size_t j = 0; j < widgets.size(); ++j) {
        // Only controls whose geometry meets the frame are checked; a group box lying in another
        // is not checked against it.
        if (j == i || !frame->geometry().intersects(widgets[j]->geometry()) ||
            qobject_cast<QGroupBox*>(widgets[j])) {
          continue;
        }
        EXPECT_TRUE(inside.contains(widgets[j]->geometry())) << Describe(*layout_, j);
        // Each such control must start strictly below the title's last row, so no control sits on
        // the title text.
        EXPECT_GT(widgets[j]->geometry().top(), title.bottom()) << Describe(*layout_, j);
      }
    }
    // Frames are left out because they enclose other controls by design, and hidden controls are
    // left out because they are not seen. Starting j at i + 1 checks each pair once.
    if (qobject_cast<QGroupBox*>(widget) || layout_->controls[i].hidden) continue;
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      if (qobject_cast<QGroupBox*>(widgets[j]) || layout_->controls[j].hidden) continue;
      // The pattern list's placeholder text lies over the list on purpose.
      if (layout_->controls[i].id == 1070 && layout_->controls[j].id == 1072) continue;
      // Neighbours placed edge to edge may share a pixel after rounding.
      const QRect a = widget->geometry().adjusted(0, 0, -1, -1);
      // With the one-pixel trim, a control spanning x 0 to 99 and a neighbour starting at x 99
      // become 0 to 98 and 99 onward, so they do not count as overlapping.
      EXPECT_FALSE(a.intersects(widgets[j]->geometry().adjusted(0, 0, -1, -1)))
          << "overlaps " << Describe(*layout_, j);
    }
  }
}

// One instance per template id, named Dialog followed by the id, so a failure names its dialog.
INSTANTIATE_TEST_SUITE_P(AllDialogs, RenderedDialog, ::testing::ValuesIn(resources::AllDialogIds()),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param); });

// The rows of area that hold text: pixels far darker than the window (frames are drawn light).
std::vector<int> InkRows(const QImage& image, const QRect& area) {
  std::vector<int> rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // A grey level below 128 counts as ink. The break records each row at most once, so the rows
      // come out ascending.
      if (qGray(image.pixel(x, y)) < 128) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

// The last row above before that has anything drawn in the columns of area: a frame's line.
int LastDrawnRowAbove(const QImage& image, const QRect& area, int top, int before, QRgb window) {
  // If nothing is drawn, the result is the row just above top, so the caller measures the gap from
  // the frame's top edge.
  int last = top - 1;
  for (int y = top; y < before; ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Anything more than 12 grey levels away from the window colour counts as drawn, so the
      // light frame lines that InkRows ignores are found here.
      if (std::abs(qGray(image.pixel(x, y)) - qGray(window)) > 12) {
        last = y;
        break;
      }
    }
  }
  return last;
}

// The three-line direction labels beside the spin buttons, as a user reads them: the words of
// one label apart from those of the rows above and below, the top row's clear of its frame's
// line; otherwise a word reads as belonging to the wrong spin button.
TEST(DirectionLabels, EachStaysInItsRowAndClearOfItsFrame) {
  if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
    GTEST_SKIP() << "no Japanese font installed; the layout is measured against one";
  }
  const ui::DialogTemplate& layout = resources::MainWindowTemplate();
  RecordingController controller;
  QtDialog dialog(layout, controller, nullptr);
  // grab paints the dialog without showing it, which is enough to read pixels from.
  const QImage image = dialog.grab().toImage();
  // The pixel one step in from the top-left corner is taken as the background colour.
  const QRgb window = image.pixel(1, 1);
  // The gap required is half a line of the dialog's font. For example, a 14-pixel line needs 7
  // clear rows.
  const int clearance = dialog.fontMetrics().height() / 2;

  std::map<int, std::vector<const QWidget*>> columns;  // direction labels by their left edge
  std::vector<const QWidget*> frames;
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ui::ControlTemplate& control = layout.controls[i];
    if (control.kind == ControlKind::GroupBox) frames.push_back(dialog.Widgets()[i]);
    if (control.kind == ControlKind::StaticLabel &&
        std::count(control.caption.begin(), control.caption.end(), '\n') == 2) {
      columns[dialog.Widgets()[i]->x()].push_back(dialog.Widgets()[i]);
    }
  }
  // The main window is expected to hold exactly 21 such labels. A template change that alters the
  // count fails here, before any spacing is measured.
  ASSERT_EQ(std::accumulate(columns.begin(), columns.end(), std::size_t{0},
                            [](std::size_t sum, const auto& c) { return sum + c.second.size(); }),
            21u);
  for (auto& [x, labels] : columns) {
    // Sorting by y makes vertical neighbours consecutive, so each label is compared with the one
    // directly below it.
    std::sort(labels.begin(), labels.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const QLabel& label = static_cast<const QLabel&>(*labels[i]);
      SCOPED_TRACE(label.text().toStdString());
      const std::vector<int> ink = InkRows(image, label.geometry());
      ASSERT_FALSE(ink.empty());
      if (i + 1 < labels.size()) {
        const std::vector<int> next = InkRows(image, labels[i + 1]->geometry());
        ASSERT_FALSE(next.empty());
        // This counts the clear rows between the two labels' text. For example, ink ending at row
        // 40 and the next label's ink starting at row 48 leaves 7 clear rows.
        EXPECT_GE(next.front() - ink.back() - 1, clearance)
            << "runs into " << static_cast<const QLabel*>(labels[i + 1])->text().toStdString();
      }
      for (const QWidget* frame : frames) {
        const bool inside = frame->geometry().contains(label.geometry());
        // Only the first label of a column that lies inside this frame faces the frame's line; the
        // labels below it face another label instead.
        const bool topmost = i == 0 || !frame->geometry().contains(labels[i - 1]->geometry());
        if (!inside || !topmost) continue;
        const int line =
            LastDrawnRowAbove(image, label.geometry(), frame->y(), ink.front(), window);
        EXPECT_GE(ink.front() - line - 1, clearance)
            << "touches the frame " << static_cast<const QGroupBox*>(frame)->title().toStdString();
      }
    }
  }
}

// The push button with the keyboard focus carries a dotted frame inside its bevel, so a user
// sees which button Enter presses.
TEST(FocusFrame, TheFocusedPushButtonShowsAFrameInsideItsBevel) {
  // The button is painted straight through the style twice, differing only in State_HasFocus, so
  // any pixel that changes belongs to the focus indicator.
  QPushButton button(QStringLiteral("閉じる"));
  button.resize(80, 24);
  const auto draw = [&](bool focused) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.state.setFlag(QStyle::State_HasFocus, focused);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return image;
  };
  const QImage plain = draw(false);
  const QImage focused = draw(true);
  // Along the frame's top line, between the bevel and the caption, the focused button has
  // dark dots where the plain one has none.
  const int inset = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button) + 2;
  int darkerDots = 0;
  // Scans up to x 19, which keeps the scan left of the caption on an 80-pixel button.
  for (int x = inset + 2; x < 20; ++x) {
    // A pixel counts only if the focused drawing is more than 60 grey levels darker at the same
    // spot.
    if (qGray(focused.pixel(x, inset)) + 60 < qGray(plain.pixel(x, inset))) ++darkerDots;
  }
  EXPECT_GE(darkerDots, 4);
}

// A long list opens as a list of at most 16 rows below its face, not as a column as high as
// the screen.
TEST(DropDownList, ALongListOpensNoHigherThanSixteenRows) {
  RecordingController controller;
  QtDialog dialog(resources::ProgramDialogTemplate(), controller, nullptr);
  // 64 items, far more than the list may show at once when opened.
  for (int i = 0; i < 64; ++i) dialog.AddListItem(1070, "パターン" + std::to_string(i));
  auto* list = qobject_cast<QComboBox*>(dialog.Widget(1070));
  ASSERT_NE(list, nullptr);
  // With this style hint off, the combo box opens its items as a list below the box rather than as
  // a menu-style popup.
  EXPECT_EQ(list->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, list), 0);
  dialog.show();
  list->showPopup();
  QWidget* popup = list->view()->window();
  // The popup's height in rows. For example, a 300-pixel popup with 18-pixel rows gives 16; the
  // upper bound allows one row more for the popup's frame and margins.
  const int rows = popup->height() / list->view()->sizeHintForRow(0);
  list->hidePopup();
  EXPECT_GE(rows, 8);
  EXPECT_LE(rows, ui::kMaxListRows + 1);
}

TEST(DialogFont, TheDialogUsesAJapaneseFontAtNinePoints) {
  RecordingController controller;
  QtDialog dialog(resources::MainWindowTemplate(), controller, nullptr);
  // The point size comes from the template and does not depend on which fonts are installed, so it
  // is checked before the skip.
  EXPECT_EQ(dialog.font().pointSize(), 9);
  if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
    GTEST_SKIP() << "no Japanese font installed";
  }
  // QFontInfo reports the family that was actually matched, not the one that was asked for.
  const QString family = QFontInfo(dialog.font()).family();
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese))
      << family.toStdString();
}

TEST(DialogFont, TheLayoutGrowsWithTheFont) {
  // The same dialog at twice the point size is about twice as large, and so is each control.
  const ui::DialogTemplate& normal = resources::ServoSelectDialogTemplate();
  // A copy of the template that differs only in point size, so every other difference comes from
  // the units.
  ui::DialogTemplate large = normal;
  large.fontPoints = 18;
  RecordingController controller;
  QtDialog small(normal, controller, nullptr);
  QtDialog big(large, controller, nullptr);
  const DialogUnits smallUnits = DialogUnits::Of(small.font());
  const DialogUnits bigUnits = DialogUnits::Of(big.font());
  // Larger base units must come out first; otherwise the size comparisons below would prove
  // nothing about scaling.
  ASSERT_GT(bigUnits.baseX, smallUnits.baseX);
  ASSERT_GT(bigUnits.baseY, smallUnits.baseY);
  // The window size is the template rectangle converted with the large font's units.
  EXPECT_EQ(big.size(), QSize(bigUnits.X(normal.rect.width), bigUnits.Y(normal.rect.height)));
  for (std::size_t i = 0; i < normal.controls.size(); ++i) {
    SCOPED_TRACE(Describe(normal, i));
    // Each control's geometry is its template rectangle converted through the same units as its
    // own dialog.
    EXPECT_EQ(big.Widgets()[i]->geometry(), bigUnits.ToPixels(normal.controls[i].rect));
    EXPECT_EQ(small.Widgets()[i]->geometry(), smallUnits.ToPixels(normal.controls[i].rect));
  }
}

TEST(DialogFrame, FixedSizeWithoutMinimiseOrMaximise) {
  RecordingController controller;
  QtDialog main(resources::MainWindowTemplate(), controller, nullptr);
  QtDialog owned(resources::AboutDialogTemplate(), controller, &main);
  for (QtDialog* dialog : {&main, &owned}) {
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Both windows must carry a window icon.
    EXPECT_FALSE(dialog->windowIcon().isNull());
  }
  // The main window stands alone (its own task-bar entry); the others belong to it.
  EXPECT_EQ(main.windowType(), Qt::Window);
  EXPECT_EQ(owned.windowType(), Qt::Dialog);
  EXPECT_EQ(owned.parentWidget(), &main);
}

}  // namespace
}  // namespace zelvan::qt
