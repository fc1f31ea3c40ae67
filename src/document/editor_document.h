#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/program/program_image.h"
#include "formats/startup/startup_image.h"

namespace zelvan {

// Where the held STARTUP.XML image was read from. A write goes back there and nowhere else.
enum class StartupSource {
  None,    // nothing good is held: nothing read yet, or the last normal read failed
  Card,    // the Wi-Fi SD card
  Folder,  // the local file startupSourcePath
};

// The one record of a run: paths, options, file images and the flags that tie the main
// window to its secondary dialogs. Paths are held as they will be used (UTF-8 on POSIX).
struct EditorDocument {
  bool modified = false;
  std::filesystem::path configPath;
  std::filesystem::path startupPath;
  bool checkRange = true;
  std::int32_t servoSpeed = 10;
  std::int32_t remoteColourCount = 0;
  std::filesystem::path remoteFolder;
  // The folder the last servo log or capture of this run was taken from; empty before.
  std::filesystem::path servoLogFolder;
  bool useFlashAir = false;
  std::unique_ptr<StartupImage> startupImage;
  std::int32_t startupLength = 0;
  StartupSource startupSource = StartupSource::None;
  std::filesystem::path startupSourcePath;
  int valueSet = 0;
  std::filesystem::path charaPath;
  std::filesystem::path programPath;
  std::unique_ptr<ProgramImage> programImage;
  std::int32_t programLength = 0;
  ProgramEdition programEdition = 1;
  std::int32_t charaLength = 0;
  bool idleBlockInstalled = false;
  // What the card holds, as far as this run knows: each robot file as last downloaded or
  // uploaded, by its path on the card. A write keeps it as a backup before replacing it.
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> cardCopies;
};

// A document with its initial values, the options taken from the configuration file.
std::unique_ptr<EditorDocument> CreateDocument(const std::filesystem::path& configPath);

// Frees the document: the program image, then the start-up image, then the rest. The
// servo-log reset that closing runs first needs the document whole (see CZelvanDlg).
void FreeDocument(std::unique_ptr<EditorDocument>& document);

}  // namespace zelvan
