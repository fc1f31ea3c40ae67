#include "remote/servo_log_reset.h"

#include "formats/remote/remote_records.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "servolog/addon_files.h"

namespace zelvan {

void ResetServoLog(const EditorDocument& document, const AppServices& services) {
  constexpr ServoLogRecord kZeros{};
  if (document.useFlashAir) {
    // Best effort: nothing waits on the cleared log, and a failed POST has already told the
    // user through message 133.
    (void)services.Card().UploadFile(kAddonFolder, kServoCommandName, kZeros, false);
    return;
  }
  if (document.remoteFolder.empty()) return;
  services.BeforeExchange();
  const auto path = document.remoteFolder / platform::PathFromUtf8(kAddonFolder) /
                    platform::PathFromUtf8(kServoCommandName);
  // Only a file the robot already uses is overwritten; none is created.
  if (!platform::FileExists(path)) return;
  (void)platform::WriteWholeFile(path, kZeros);
}

}  // namespace zelvan
