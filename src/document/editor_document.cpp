/*
 * Builds the run's document from the configuration file and takes it apart again. CreateDocument
 * reads the start-up path, range check, servo speed, card switch and remote folder, and resets the
 * counters and the program image. FreeDocument releases the program image, then the start-up
 * image, then the record.
 */
#include "document/editor_document.h"

#include "document/config.h"

namespace zelvan {

std::unique_ptr<EditorDocument> CreateDocument(const std::filesystem::path& configPath) {
  auto document = std::make_unique<EditorDocument>();
  document->configPath = configPath;
  // Cleared rather than left undefined, so no byte of an earlier run can reach a file.
  document->startupImage = std::make_unique<StartupImage>();
  document->startupPath = config::ReadPath(configPath, config::kStartupPath);
  document->valueSet = 0;
  // Only a stored 1 turns this switch on; 0, 2 or any other number leaves it off.
  document->checkRange =
      config::ReadInt(configPath, config::kCheckRange, config::kDefaultCheckRange) == 1;
  document->programImage.reset();
  document->idleBlockInstalled = false;
  document->startupLength = 0;
  document->servoSpeed =
      config::ReadInt(configPath, config::kServoSpeed, config::kDefaultServoSpeed);
  document->remoteColourCount = 0;
  document->useFlashAir =
      config::ReadInt(configPath, config::kUseFlashAir, config::kDefaultUseFlashAir) == 1;
  document->remoteFolder = config::ReadPath(configPath, config::kRemoteFolder);
  return document;
}

void FreeDocument(std::unique_ptr<EditorDocument>& document) {
  if (!document) return;
  document->programImage.reset();
  document->startupImage.reset();
  document.reset();
}

}  // namespace zelvan
