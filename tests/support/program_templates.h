#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace zelvan::testing {

// The main program's templates as the robot's program editor writes them, kept here apart from
// the editor's own copies. Japanese text is written in UTF-8 and converted, so a wrong byte in
// the editor's spelled-out CP932 shows up.
inline std::string Cp932(std::string_view utf8) {
  return platform::Utf8ToCp932(utf8).value_or("(no CP932 form)");
}

inline const std::string kIdleOffBlockText =
    "<calc>\r\n<mem_r size=\"1\" adr=\"0x0f82\"/>\r\n<const data=\"0\"/>\r\n<sub/>\r\n<eq/>\r\n"
    "<jump adr=\"0x0000892a\">\r\n</calc>\r\n<calc>\r\n<const data=\"0\"/>\r\n"
    "<mem_w size=\"2\" adr=\"0x0048\"/>\r\n</calc>\r\n\r\n\r\n\r\n\r\n";

inline const std::string kIdleOffTailText =
    "/>\r\n</medit>\r\n<calc>\r\n\t<const data=\"1\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0048\"/>\r\n"
    "</calc>\r\n\r\n" +
    std::string(121, ' ') + "\r\n";

inline std::string RestoreBlockText() {
  return Cp932(
      "<medit>\r\n\t<block name=\"COMMENT~~~\" type=\"9\" xpos=\"50\" ypos=\"1610\" "
      "bluearrow=\"16\" redarrow=\"46\"/>\r\n\t<comment data=\"/////////////////\r\n\r\n"
      "　　音声認識開始\r\n/////////////////\" />\r\n</medit>");
}

inline const std::string kRestoreTailText =
    " xpos=\"111\" ypos=\"1810\" bluearrow=\"7\" redarrow=\"31\"/>\r\n\t<varcalc size=\"1\" "
    "data=\"0\" adr=\"0x0ff1\">\r\n\t\t<vconst data=\"65536\"/>\r\n\t\t<vaddress size=\"2\" "
    "adr=\"0x0f00\"/>\r\n\t\t<flagconst data=\"1\"/>\r\n\r\n\t</varcalc>\r\n</medit>";

inline const std::string kWarningBlockText =
    "<calc>\r<mem_r size=\"2\" adr=\"144\"/>\r<const data=\"2200\"/>\r<sub/><gt/>\r"
    "<jump adr=\"0x2b04\"/>\r<mem_r size=\"2\" adr=\"0xf6e\"/>\r<const data=\"99\"/>\r<sub/>\r"
    "<eq/>\r<jump adr=\"0x2b04\"/>\r</calc>\r<mem_w size=\"2\" adr=\"0xf6e\">99</>\r"
    "<mem_w size=\"2\" adr=\"0xe5c\">199</>\r<jump adr=\"0xc6cf\"/>\r\n";

// The comment block that stands where the warning goes, drawn at xpos, ypos.
inline std::string WarningRestoreText(std::string_view xpos, std::string_view ypos) {
  return Cp932("<medit>\r\n\t<block name=\"電圧が一定以下？~\" type=\"1\" xpos=\"" +
               std::string(xpos) + "\" ypos=\"" + std::string(ypos) +
               "\" bluearrow=\"29\" redarrow=\"27\"/>\r\n"
               "\t<varcalc size=\"2\" data=\"131072004\" adr=\"0x0090\">\r\n"
               "\t\t<vconst data=\"67536\"/>\r\n\t\t<vaddress size=\"2\" adr=\"0x0fa6\"/>\r\n"
               "\t\t<flagconst data=\"1\"/>\r\n\r\n\t</varcalc>\r\n</medit>\r\n\r\n\r\n");
}

// What each edition holds in its warning region: the template's first length bytes with the
// edition's jumps, or the restore variant's.
struct WarningPlace {
  std::size_t length;
  std::string_view finalJump;        // at +262
  std::string_view conditionalJump;  // at +81 and +164
  std::string_view xpos;
  std::string_view ypos;
};

inline const WarningPlace& WarningPlaceOf(int edition) {
  static const WarningPlace places[] = {
      {271, "c6cf", "2b04", "1115", "1094"}, {271, "c6cf", "2b04", "1115", "1094"},
      {271, "c462", "2b04", "1115", "1094"}, {270, "4483", "21af", "970", "1270"},
      {270, "c6cb", "2b00", "890", "1110"},  {270, "c6ca", "2b00", "1115", "1094"},
      {271, "c461", "2b04", "1115", "1094"}, {271, "c460", "2b04", "1115", "1094"},
  };
  return places[edition];
}

// The region's bytes for a warning on (with threshold 2100 or 2200) or off.
inline std::string WarningRegion(int edition, bool on, bool threshold2100 = false) {
  const WarningPlace& place = WarningPlaceOf(edition);
  if (!on) return WarningRestoreText(place.xpos, place.ypos).substr(0, place.length);
  std::string region = kWarningBlockText.substr(0, place.length);
  region.replace(49, 1, threshold2100 ? "1" : "2");
  region.replace(81, 4, place.conditionalJump);
  region.replace(164, 4, place.conditionalJump);
  region.replace(262, 4, place.finalJump);
  return region;
}

}  // namespace zelvan::testing
