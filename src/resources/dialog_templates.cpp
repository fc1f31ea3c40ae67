/*
 * Keeps one list of every dialog template and answers lookups from it: FindDialogTemplate searches
 * by id, and AllDialogIds gives the whole set. Both read AllTemplates, so a dialog added there,
 * with the array's count raised, shows up in each.
 */
#include "resources/dialog_templates.h"

#include <array>

namespace zelvan::resources {

namespace {

const std::array<const ui::DialogTemplate*, 8>& AllTemplates() {
  static const std::array<const ui::DialogTemplate*, 8> all = {
      &AboutDialogTemplate(),       &MainWindowTemplate(),        &CharaDialogTemplate(),
      &ProgramDialogTemplate(),     &ServoSelectDialogTemplate(), &BusyDialogTemplate(),
      &CardAddressDialogTemplate(), &HistoryDialogTemplate()};
  return all;
}

}  // namespace

const ui::DialogTemplate* FindDialogTemplate(int id) {
  for (const auto* dialog : AllTemplates()) {
    if (dialog->id == id) return dialog;
  }
  return nullptr;
}

std::span<const int> AllDialogIds() {
  static const auto ids = [] {
    // The array's size comes from AllTemplates' own type, so the two counts cannot drift apart.
    std::array<int, std::tuple_size_v<std::decay_t<decltype(AllTemplates())>>> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = AllTemplates()[i]->id;
    return numbers;
  }();
  return ids;
}

}  // namespace zelvan::resources
