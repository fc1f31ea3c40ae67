/*
 * Lists the backups in the folder beside the config file, shows for the chosen one what it holds
 * beside the file now at its place, and puts it back on request. FillBackupTable lists the folder
 * and selects a row, ChooseBackup reads that backup's bytes again into chosenBytes_, and
 * ShowComparison builds the table and notes from those bytes and the current file, which CurrentAt
 * reads once per place into current_. Row numbers in the table index listed_ directly, because a
 * row is added only together with its Listed entry. Restore hands the bytes to RestoreBackup,
 * empties current_ and lists the folder again.
 */
#include "history/history_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "history/backup_comparison.h"
#include "resources/history_dialog_ids.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"

namespace zelvan {

namespace {

using namespace history_dialog_ids;
using platform::BackupKind;
using platform::BackupRoad;

// Their order gives the value set index: 0 origin, 1 lower limit, 2 upper limit, as CompareBackup
// takes it.
constexpr std::array kValueSetRadios = {kOriginSetRadio, kLowerSetRadio, kUpperSetRadio};

std::string Text(int id) { return std::string(resources::LoadString(id)); }

std::string TimeText(const platform::LocalDateTime& time) {
  std::array<char, 32> text{};
  // Zero-padded fields, so a month of 3 shows as 03.
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return text.data();
}

std::string SizeText(std::uint64_t size) {
  const std::string args[] = {std::to_string(size)};
  return resources::FormatMessage(messages::kBusyBytes, args);
}

std::string PlaceColumn(const platform::BackupEntry& entry) {
  if (!entry.origin) return Text(messages::kPlaceUnknown);
  return Text(entry.origin->place.road == BackupRoad::Card ? messages::kPlaceCard
                                                           : messages::kPlaceFolder);
}

// Where a backup's current file is kept while the window is open.
std::string PlaceKey(const platform::BackupPlace& place) {
  // The road prefix and the place text together name each place, so one current file is kept per
  // place in current_.
  return (place.road == BackupRoad::Card ? "card:" : "folder:") + PlaceText(place);
}

// The bytes of a listed backup, when they are a whole file of its kind.
std::optional<std::vector<std::uint8_t>> DecodableBytes(
    const platform::BackupEntry& entry, const std::optional<platform::BackupContent>& content) {
  // The size is checked before reading, so a backup larger than the editor reads of its kind is
  // never loaded; without a known content, nothing is read at all.
  if (!content || entry.size > LargestFileOf(content->kind)) return std::nullopt;
  platform::BackupBytes read = platform::ReadBackup(entry);
  if (!read.ok() || !DecodesAs(*content, read.bytes)) return std::nullopt;
  return std::move(read.bytes);
}

}  // namespace

void CHistoryDialog::OnInit(ui::Dialog& dialog) {
  const std::string backupHeaders[] = {Text(messages::kHeaderTime), Text(messages::kHeaderFile),
                                       Text(messages::kHeaderPlace), Text(messages::kHeaderSize)};
  const std::array<ui::ListColumn, 4> backupColumns = {{{backupHeaders[0], 86},
                                                        {backupHeaders[1], 176},
                                                        {backupHeaders[2], 54},
                                                        {backupHeaders[3], 60}}};
  dialog.SetListColumns(kBackupTable, backupColumns);
  const std::string comparisonHeaders[] = {
      Text(messages::kHeaderItem), Text(messages::kHeaderBackup), Text(messages::kHeaderCurrent)};
  const std::array<ui::ListColumn, 3> comparisonColumns = {
      {{comparisonHeaders[0], 110}, {comparisonHeaders[1], 130}, {comparisonHeaders[2], 130}}};
  dialog.SetListColumns(kComparisonTable, comparisonColumns);
  // When the document's value set is outside 0 to 2, no radio is checked and ValueSet falls back
  // to 0.
  const int valueSet = main_.document.valueSet;
  for (std::size_t set = 0; set < kValueSetRadios.size(); ++set) {
    dialog.SetChecked(kValueSetRadios[set], static_cast<int>(set) == valueSet);
  }
  folder_ = platform::BackupFolder(main_.document.configPath.parent_path());
  // With an empty path no row is selected, so the note asks the user to choose a backup or says
  // there are none.
  FillBackupTable(dialog, {});
  dialog.Focus(kBackupTable);
}

void CHistoryDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  // A new selection reads the backup again; a radio click below only redraws the comparison from
  // the bytes already held.
  if (notification == ui::Notification::SelectionChanged && id == kBackupTable) {
    ChooseBackup(dialog);
    return;
  }
  if (notification != ui::Notification::Clicked) return;
  switch (id) {
    case kOriginSetRadio:
    case kLowerSetRadio:
    case kUpperSetRadio:
      ShowComparison(dialog);
      break;
    case kRestoreButton:
      Restore(dialog);
      break;
    case ui::kIdCancel:
      dialog.End(ui::kIdCancel);
      break;
    default:
      break;
  }
}

void CHistoryDialog::FillBackupTable(ui::Dialog& dialog, const std::filesystem::path& path) {
  // listed_ and the table are cleared together so their indices stay aligned.
  listed_.clear();
  dialog.ClearList(kBackupTable);
  int select = -1;
  for (platform::BackupEntry& entry : platform::ListBackups(folder_)) {
    Listed listed{std::move(entry)};
    listed.content = ContentOfBackup(listed.entry);
    // Named like a backup, but of no robot file the editor writes: not ours.
    if (!listed.content) continue;
    listed.decodes = DecodableBytes(listed.entry, listed.content).has_value();
    std::string file = listed.entry.fileName;
    // A backup that does not decode stays listed and marked, so the user sees it exists but cannot
    // compare or restore it.
    if (!listed.decodes) file += "（" + Text(messages::kUnreadable) + "）";
    const std::string cells[] = {TimeText(listed.entry.time), file, PlaceColumn(listed.entry),
                                 SizeText(listed.entry.size)};
    const int row = dialog.AddListRow(kBackupTable, cells);
    dialog.MarkListRow(kBackupTable, row, !listed.decodes);
    // Compared by full path, so after a restore the same backup is selected again if it still
    // exists.
    if (!path.empty() && listed.entry.path == path) select = row;
    listed_.push_back(std::move(listed));
  }
  // -1 when no path was given or it is no longer listed.
  dialog.SelectListItem(kBackupTable, select);
  ChooseBackup(dialog);
}

const CHistoryDialog::Listed* CHistoryDialog::Chosen(const ui::Dialog& dialog) const {
  const int row = dialog.ListSelection(kBackupTable);
  // No selection, or a row that does not match an entry, gives null, which every caller treats as
  // nothing chosen.
  if (row < 0 || static_cast<std::size_t>(row) >= listed_.size()) return nullptr;
  return &listed_[static_cast<std::size_t>(row)];
}

void CHistoryDialog::ChooseBackup(ui::Dialog& dialog) {
  // Cleared first: a failed read leaves it empty, which disables restore and shows the unreadable
  // note.
  chosenBytes_.clear();
  if (const Listed* chosen = Chosen(dialog); chosen && chosen->decodes) {
    // Read again: the backup may have gone or changed since the folder was listed.
    auto bytes = DecodableBytes(chosen->entry, chosen->content);
    if (bytes) chosenBytes_ = std::move(*bytes);
  }
  ShowComparison(dialog);
}

const CurrentFile& CHistoryDialog::CurrentAt(const Listed& chosen) {
  // A Failed status with no bytes, returned for a backup without a recorded place.
  static const CurrentFile kNone{};
  if (!chosen.entry.origin) return kNone;
  const platform::BackupOrigin& origin = *chosen.entry.origin;
  const std::string key = PlaceKey(origin.place);
  if (const auto known = current_.find(key); known != current_.end()) return known->second;
  // The reference stays valid because map nodes do not move on insert; it stays valid only until
  // current_ is cleared after a restore.
  return current_.emplace(key, ReadCurrentFile(main_.services, origin.place, origin.content.kind))
      .first->second;
}

int CHistoryDialog::ValueSet(const ui::Dialog& dialog) const {
  for (std::size_t set = 0; set < kValueSetRadios.size(); ++set) {
    if (dialog.IsChecked(kValueSetRadios[set])) return static_cast<int>(set);
  }
  return 0;
}

void CHistoryDialog::ShowComparison(ui::Dialog& dialog) {
  dialog.ClearList(kComparisonTable);
  const Listed* chosen = Chosen(dialog);
  // The value set radios matter only for a decodable STARTUP.XML backup.
  const bool startup = chosen && chosen->content &&
                       chosen->content->kind == BackupKind::StartupSettings && chosen->decodes;
  for (const int radio : kValueSetRadios) dialog.Enable(radio, startup);
  const bool restorable = chosen && chosen->entry.origin && !chosenBytes_.empty();
  dialog.Enable(kRestoreButton, restorable);

  std::vector<std::string> notes;
  if (!chosen) {
    notes.push_back(Text(listed_.empty() ? messages::kNoBackups : messages::kChooseBackup));
  } else if (chosenBytes_.empty()) {
    notes.push_back(Text(messages::kUnreadableBackup));
  } else {
    // A backup made before records is compared with the STARTUP.XML the editor holds, if any.
    std::optional<std::span<const std::uint8_t>> current;
    bool missing = false;
    if (chosen->entry.origin) {
      const CurrentFile& now = CurrentAt(*chosen);
      if (now.status == CurrentFile::Status::Read) current = now.bytes;
      missing = now.status == CurrentFile::Status::Missing;
    } else if (startup && main_.document.startupSource != StartupSource::None) {
      // Only the first startupLength bytes of the held image are the file.
      current = std::span<const std::uint8_t>(main_.document.startupImage->bytes)
                    .first(static_cast<std::size_t>(main_.document.startupLength));
    }
    const Comparison comparison =
        CompareBackup(*chosen->content, chosenBytes_, current, ValueSet(dialog));
    for (const ComparisonRow& row : comparison.rows) {
      const std::string cells[] = {row.item, row.backup, row.current};
      dialog.MarkListRow(kComparisonTable, dialog.AddListRow(kComparisonTable, cells), row.differs);
    }
    const bool same = std::none_of(comparison.rows.begin(), comparison.rows.end(),
                                   [](const ComparisonRow& row) { return row.differs; });
    // Nothing to compare with although a place or a held STARTUP.XML should exist: the note tells
    // whether the file is missing or unreadable.
    if (!comparison.compared && (chosen->entry.origin || startup)) {
      notes.push_back(Text(missing ? messages::kCurrentMissing : messages::kCurrentUnreadable));
    } else if (comparison.compared && same) {
      notes.push_back(Text(messages::kNoDifference));
    }
    if (!chosen->entry.origin) notes.push_back(Text(messages::kNoPlaceToRestore));
  }
  std::string note;
  // Notes are joined by newlines, so two notes show as two lines.
  for (const std::string& line : notes) note += (note.empty() ? "" : "\n") + line;
  dialog.SetText(kNoteText, note);
}

void CHistoryDialog::Restore(ui::Dialog& dialog) {
  const Listed* chosen = Chosen(dialog);
  if (!chosen || !chosen->entry.origin || chosenBytes_.empty()) return;
  // Copies, because FillBackupTable clears listed_ while still comparing against this path.
  const std::filesystem::path path = chosen->entry.path;
  const platform::BackupOrigin origin = *chosen->entry.origin;
  const std::vector<std::uint8_t> bytes = chosenBytes_;
  (void)RestoreBackup(main_, origin, bytes);
  // Whatever came of it, files may have changed: the restore's write, or the main window's
  // unsaved values written first. Each kept a backup of what it replaced.
  current_.clear();
  // The restore's own write made a new backup, so the folder is listed again and the restored
  // backup selected.
  FillBackupTable(dialog, path);
}

}  // namespace zelvan
