/*
 * Handles the eye-colour controls of the options window: writing a template or picked colour into
 * the program image, writing a selected display pattern, and refreshing the swatch from the
 * image's first eye-colour field. Both writers return early without a held image. Each change that
 * reaches the image ends with ShowHeldEyeColour, so the swatch follows the fields rather than the
 * controls.
 */
#include "program/eye_colour.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formats/program/eye_colour_fields.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

using namespace program_dialog_ids;

ProgramBytes ImageOf(EditorDocument& document) { return document.programImage->bytes; }

}  // namespace

void SetIdleEyeColour(const EditorContext& context, bool useTemplate) {
  EditorDocument& document = context.document;
  if (!document.programImage) return;
  const bool energySaving = context.window.IsChecked(kEnergySavingCheck);
  if (useTemplate) {
    WriteEyeColourTemplates(ImageOf(document), document.programEdition, energySaving);
    ShowHeldEyeColour(context);
    return;
  }
  // The picker opens at the colour the fields hold now, as ColourDialogPreset turns it into a
  // dialog colour.
  const EyeColour preset =
      ColourDialogPreset(ReadEyeColour(ImageOf(document), document.programEdition));
  const auto picked = context.host().PickColour({preset.red, preset.green, preset.blue});
  // A cancelled picker writes nothing and leaves 1060 ticked as it was.
  if (!picked) return;
  WritePickedEyeColour(ImageOf(document), document.programEdition,
                       {picked->red, picked->green, picked->blue}, energySaving);
  // The fields no longer hold the standard orange.
  context.window.SetChecked(kStandardColourCheck, false);
  ShowHeldEyeColour(context);
}

void ApplyDisplayPattern(const EditorContext& context) {
  EditorDocument& document = context.document;
  const int pattern = context.window.ListSelection(kPatternList);
  // A negative selection means no list item is chosen, as after ResetPattern selects -1.
  if (!document.programImage || pattern < 0) return;
  const bool symmetric = context.window.IsChecked(kSymmetricCheck);
  // A pattern the writer refuses leaves the placeholder shown and the swatch unchanged.
  if (!WriteDisplayPattern(ImageOf(document), document.programEdition, pattern, symmetric)) return;
  context.window.Show(kPatternPlaceholder, false);
  ShowHeldEyeColour(context);
}

void ShowHeldEyeColour(const EditorContext& context) {
  const EditorDocument& document = context.document;
  if (!document.programImage) {
    context.window.SetColour(kColourSwatch, std::nullopt);
    return;
  }
  const StoredEyeColour stored =
      ReadEyeColour(document.programImage->bytes, document.programEdition);
  // A field may hold up to four hexadecimal digits; the robot shows no more than full light.
  const auto light = [](int value) { return static_cast<std::uint8_t>(std::min(value, 255)); };
  // For example a field holding 0x0300 (768) shows as 255, while 0x0080 stays 128.
  context.window.SetColour(kColourSwatch,
                           ui::Rgb{light(stored.red), light(stored.green), light(stored.blue)});
}

}  // namespace zelvan
