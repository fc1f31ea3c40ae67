#pragma once

#include <string>
#include <string_view>

#include "formats/program/program_image.h"

namespace zelvan {

// The main program file an edition comes from: its place on the card and the name and filter
// label its file dialog offers.
struct ProgramFile {
  std::string_view folder;  // below the card root, "/" separated; empty for the root
  std::string_view name;
  std::string_view filterLabel;
};

inline constexpr std::string_view kStandardProgramName =
    "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";
inline constexpr std::string_view kAddOnProgramName = "mainP.KPX";
inline constexpr std::string_view kCompanionProgramName = "ソランmain0716.KPX";
inline constexpr std::string_view kCompanionFolder = "ソラン/base";

constexpr ProgramFile ProgramFileFor(ProgramEdition edition) {
  switch (edition) {
    case EditionCompanion:
      return {kCompanionFolder, kCompanionProgramName, "ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ(ｿﾗﾝﾓｰﾄﾞ)"};
    case EditionAddOn2:
    case EditionAddOn2DX:
      return {"", kAddOnProgramName, "ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ"};
    default:
      return {"", kStandardProgramName, "ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ"};
  }
}

// The file's path relative to the card root.
inline std::string CardPathOf(const ProgramFile& file) {
  if (file.folder.empty()) return std::string(file.name);
  return std::string(file.folder) + "/" + std::string(file.name);
}

// The file dialog's filter: the exact file name is the only pattern.
inline std::string FilterOf(const ProgramFile& file) {
  return std::string(file.filterLabel) + "|" + std::string(file.name) + "||";
}

}  // namespace zelvan
