/*
 * Turns the warning box and threshold radios of the options window into a WarningSetting, writes
 * it into the held program image, and then enables the threshold radios only while the box is
 * ticked.
 */
#include "program/low_voltage_warning.h"

#include "formats/program/warning_block.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

using namespace program_dialog_ids;

void ApplyLowVoltageWarning(const EditorContext& context) {
  EditorDocument& document = context.document;
  if (!document.programImage) return;
  ui::Dialog& window = context.window;
  // Only the 2100 radio picks 2100; anything else, the 2200 radio or neither, gives the 2200
  // threshold.
  const WarningSetting setting{.on = window.IsChecked(kWarningCheck),
                               .threshold2100 = window.IsChecked(kWarning2100Radio)};
  WriteLowVoltageWarning(document.programImage->bytes, document.programEdition, setting);
  window.Enable(kWarning2200Radio, setting.on);
  window.Enable(kWarning2100Radio, setting.on);
}

}  // namespace zelvan
