/*
 * Tests the busy window's controller and its byte text: digit grouping and the empty and awaiting
 * cases, when the window becomes due, how often ShowBytes writes the label, what Cancel does, and
 * how BusyScopeOver keeps a polled window alive. WindowRecord plays the dialog, keeping texts and
 * disabled ids so a test can read back what the controller did to it.
 */
#include "ui/busy_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zelvan::ui {
namespace {

using namespace std::chrono_literals;

// Label ids and texts handed to every controller under test; %1 takes the byte count and %2 the
// total.
constexpr BusyWindowParts kParts{.itemLabel = 1000,
                                 .bytesLabel = 1001,
                                 .bytesText = "%1 バイト",
                                 .bytesOfTotalText = "%1 / %2 バイト",
                                 .awaitingText = "カードの応答を待っています…"};

// The controls' texts and states as the controller leaves them, and every text it writes.
class WindowRecord final : public Dialog {
 public:
  int Id() const override { return 132; }
  std::string Text(int id) const override {
    const auto text = texts_.find(id);
    return text == texts_.end() ? std::string() : text->second;
  }
  void SetText(int id, std::string_view text) override {
    texts_[id] = std::string(text);
    // Every write is logged, even one that repeats the current text, so a test can count how often
    // the controller wrote.
    writes.emplace_back(id, std::string(text));
  }
  bool IsChecked(int) const override { return false; }
  void SetChecked(int, bool) override {}
  bool IsEnabled(int id) const override { return !disabled_.contains(id); }
  void Enable(int id, bool enabled) override {
    if (enabled) {
      disabled_.erase(id);
    } else {
      disabled_.insert(id);
    }
  }
  bool IsVisible(int) const override { return true; }
  void Show(int, bool) override {}
  void Focus(int) override {}
  void SetSpinRange(int, int, int) override {}
  void AddListItem(int, std::string_view) override {}
  int ListSelection(int) const override { return -1; }
  void SelectListItem(int, int) override {}
  void ClearList(int) override {}
  int ListRowCount(int) const override { return 0; }
  void SetListColumns(int, std::span<const ListColumn>) override {}
  std::vector<std::string> ListHeaders(int) const override { return {}; }
  int AddListRow(int, std::span<const std::string>) override { return -1; }
  std::string ListCell(int, int, int) const override { return {}; }
  void MarkListRow(int, int, bool) override {}
  bool IsListRowMarked(int, int) const override { return false; }
  void SetColour(int, std::optional<Rgb>) override {}
  // End only records the result and closes nothing, so a test can check whether the controller
  // asked to end.
  void End(int result) override { ended = result; }

  std::vector<std::pair<int, std::string>> writes;
  std::optional<int> ended;

 private:
  std::map<int, std::string> texts_;
  std::set<int> disabled_;
};

TEST(BusyBytesText, GroupsDigitsByThreesAndSaysNothingBeforeTheFirstByte) {
  // The 18446744073709551615 case is the largest 64-bit unsigned value; a third initialiser of
  // true selects the awaiting text over the counts.
  const struct {
    BusyProgress progress;
    const char* text;
  } cases[] = {
      {{0, std::nullopt}, ""},
      {{7, std::nullopt}, "7 バイト"},
      {{999, std::nullopt}, "999 バイト"},
      {{1234, std::nullopt}, "1,234 バイト"},
      {{0, 154398}, "0 / 154,398 バイト"},
      {{999999, 1000000}, "999,999 / 1,000,000 バイト"},
      {{18446744073709551615u, std::nullopt}, "18,446,744,073,709,551,615 バイト"},
      {{8000, 8000, true}, "カードの応答を待っています…"},
  };
  // The expected text is streamed with each failure so the failing case can be told apart; for the
  // zero-byte case it is empty.
  for (const auto& c : cases) EXPECT_EQ(BusyBytesText(kParts, c.progress), c.text) << c.text;
}

TEST(BusyController, IsDueOnlyOnceTheDelayHasPassed) {
  const auto start = BusyController::Clock::time_point{} + 1h;
  const BusyController busy(kParts, "STARTUP.XML", 500ms, start);
  EXPECT_FALSE(busy.WindowDue(start));
  EXPECT_FALSE(busy.WindowDue(start + 499ms));
  // Due exactly when the delay has passed, here at 500 ms after start; a zero delay makes it due
  // at once.
  EXPECT_TRUE(busy.WindowDue(start + 500ms));
  EXPECT_TRUE(BusyController(kParts, "STARTUP.XML", 0ms, start).WindowDue(start));
}

TEST(BusyController, NamesTheFileAndWritesTheBytesAtMostEveryRefresh) {
  const auto start = BusyController::Clock::time_point{} + 1h;
  BusyController busy(kParts, "ソランmain0716.KPX", 0ms, start);
  WindowRecord window;
  busy.OnInit(window);
  EXPECT_EQ(window.Text(kParts.itemLabel), "ソランmain0716.KPX");
  // Drops the item label written at init, so only the byte writes are compared below.
  window.writes.clear();

  busy.ShowBytes(window, {.bytes = 1234, .total = 154398}, start);
  busy.ShowBytes(window, {.bytes = 2000, .total = 154398}, start + 99ms);  // too soon
  busy.ShowBytes(window, {.bytes = 2000, .total = 154398}, start + 100ms);
  busy.ShowBytes(window, {.bytes = 2000, .total = 154398}, start + 300ms);  // unchanged
  // Of four calls only two write: the call at 99 ms comes too soon after the first write, and the
  // one at 300 ms would repeat the text written at 100 ms.
  const std::vector<std::pair<int, std::string>> expected = {
      {kParts.bytesLabel, "1,234 / 154,398 バイト"}, {kParts.bytesLabel, "2,000 / 154,398 バイト"}};
  EXPECT_EQ(window.writes, expected);
}

TEST(BusyController, CancelAsksToStopAndLeavesTheWindowUp) {
  BusyController busy(kParts, "STARTUP.XML", 0ms, BusyController::Clock::now());
  WindowRecord window;
  // An OK click, and a Cancel notification other than Clicked, must not count as cancelling.
  busy.OnCommand(window, kIdOk, Notification::Clicked);
  busy.OnCommand(window, kIdCancel, Notification::TextChanged);
  EXPECT_FALSE(busy.Cancelled());

  busy.OnCommand(window, kIdCancel, Notification::Clicked);
  EXPECT_TRUE(busy.Cancelled());
  EXPECT_FALSE(window.IsEnabled(kIdCancel));
  EXPECT_FALSE(window.ended) << "the window goes only when the exchange has ended";
}

TEST(BusyScopeOver, KeepsTheWindowWhileTheExchangeLastsAndAsksItAtEachPoll) {
  // Records each polled byte count and answers true only for the first poll, so the scope's second
  // Poll returns false.
  struct Window {
    std::vector<std::uint64_t> polled;
    bool Poll(const BusyProgress& progress) {
      polled.push_back(progress.bytes);
      return polled.size() < 2;
    }
  };
  auto window = std::make_shared<Window>();
  const std::weak_ptr<Window> watch = window;
  {
    BusyScope scope = BusyScopeOver(std::move(window));
    EXPECT_TRUE(scope.Poll({.bytes = 10}));
    EXPECT_FALSE(scope.Poll({.bytes = 20}));
    EXPECT_EQ(watch.lock()->polled, (std::vector<std::uint64_t>{10, 20}));
  }
  // Once the scope has left the block nothing holds the window any more, so the weak pointer has
  // expired.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace zelvan::ui
