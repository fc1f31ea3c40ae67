/*
 * Names where each setting lives in the configuration file, and the values used when a setting is
 * absent. Each Key pairs an INI section with a key name, and readers such as CreateDocument pass
 * one Key along with, for numbers, the matching default below.
 */
#pragma once

#include <string_view>

namespace zelvan::config {

// One key of Zelvan.ini.
struct Key {
  std::string_view section;
  std::string_view name;
};

inline constexpr Key kStartupPath{"FILE", "PATH"};
inline constexpr Key kCharaPath{"FILE", "CHARA"};
inline constexpr Key kProgramPath{"FILE", "TORUQUE"};
inline constexpr Key kProgramEdition{"FILE", "VERSION"};
inline constexpr Key kPatternCount{"FILE", "PATTERN_COUNT"};
inline constexpr Key kCheckRange{"RANGE", "CHECK_RANGE"};
inline constexpr Key kServoSpeed{"REMOTE", "SERVO_SPEED"};
inline constexpr Key kUseFlashAir{"REMOTE", "FLASH_AIR"};
inline constexpr Key kRemoteFolder{"REMOTE", "FOLDER_DIRECTORY"};
// The Wi-Fi SD card's address (host name or IPv4 address, with ":port" or not).
inline constexpr Key kCardAddress{"FLASHAIR", "HOST"};

inline constexpr int kDefaultProgramEdition = 1;
inline constexpr int kDefaultPatternCount = 64;
// CreateDocument turns range checking on only when the value read is exactly 1, so this default
// leaves it on.
inline constexpr int kDefaultCheckRange = 1;
inline constexpr int kDefaultServoSpeed = 10;
inline constexpr int kDefaultUseFlashAir = 0;

inline constexpr std::string_view kConfigFileName = "Zelvan.ini";

}  // namespace zelvan::config
