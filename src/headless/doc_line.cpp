/*
 * Formats the editor document as the one `doc` line that zelvan-drive prints. The name=value pairs
 * come in a fixed order, with flags as 1 or 0 and numbers in decimal.
 */
#include "headless/doc_line.h"

#include "headless/quote.h"
#include "platform/paths.h"

namespace zelvan::headless {

namespace {

// The same 1/0 form that the control lines of the headless dialogs use.
std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string DocLine(const EditorDocument& document) {
  // Paths are converted to UTF-8 before quoting, so the line is UTF-8 whatever the platform's path
  // type holds.
  return "doc modified=" + Flag(document.modified) +
         " valueSet=" + std::to_string(document.valueSet) +
         " checkRange=" + Flag(document.checkRange) + " useFlashAir=" + Flag(document.useFlashAir) +
         " startupPath=" + Quote(platform::Utf8OfPath(document.startupPath)) +
         " startupLength=" + std::to_string(document.startupLength) +
         " charaPath=" + Quote(platform::Utf8OfPath(document.charaPath)) +
         " charaLength=" + std::to_string(document.charaLength) +
         " programPath=" + Quote(platform::Utf8OfPath(document.programPath)) +
         " programEdition=" + std::to_string(document.programEdition) +
         " programLength=" + std::to_string(document.programLength) +
         " idleBlockInstalled=" + Flag(document.idleBlockInstalled) +
         " remoteFolder=" + Quote(platform::Utf8OfPath(document.remoteFolder)) +
         " remoteColourCount=" + std::to_string(document.remoteColourCount) +
         " servoSpeed=" + std::to_string(document.servoSpeed);
}

}  // namespace zelvan::headless
