#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "document/editor_context.h"
#include "history/backup_restore.h"
#include "platform/backups.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The backup history (dialog 135): every backup of STARTUP.XML, the main programs and the
// character record, newest first; for the chosen one, what it holds beside the file now at its
// place; and 元に戻す, which puts it back there. Opened from the main window, whose document and
// window (main) it reads again after a restore of the file it holds.
class CHistoryDialog final : public ui::DialogController {
 public:
  explicit CHistoryDialog(const EditorContext& main) : main_(main) {}

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  struct Listed {
    platform::BackupEntry entry;
    std::optional<platform::BackupContent> content;
    bool decodes = false;
  };

  // Lists the folder again and selects the backup at path, when it is still there.
  void FillBackupTable(ui::Dialog& dialog, const std::filesystem::path& path);
  const Listed* Chosen(const ui::Dialog& dialog) const;
  // Reads the chosen backup and the file now at its place, then shows them.
  void ChooseBackup(ui::Dialog& dialog);
  void ShowComparison(ui::Dialog& dialog);
  // The file now at the chosen backup's place; each place is read once while the window
  // is open, and again after a restore.
  const CurrentFile& CurrentAt(const Listed& chosen);
  int ValueSet(const ui::Dialog& dialog) const;
  void Restore(ui::Dialog& dialog);

  EditorContext main_;
  std::filesystem::path folder_;
  std::vector<Listed> listed_;
  std::vector<std::uint8_t> chosenBytes_;  // the chosen backup's, when it decodes
  std::map<std::string, CurrentFile> current_;
};

}  // namespace zelvan
