#include "program/program_load.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "card/card_names.h"
#include "document/backups.h"
#include "document/card_root.h"
#include "document/config.h"
#include "formats/program/program_codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "program/eye_colour.h"
#include "program/option_view.h"
#include "program/program_files.h"
#include "resources/message_ids.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

namespace fs = std::filesystem;
using namespace program_dialog_ids;

// Room for a percent-encoded card path and its terminating zero.
constexpr std::size_t kCardPathCapacity = 256;

struct EditionRadio {
  int radio;
  ProgramEdition edition;
};

// In the order the candidate is taken from them; 1073 (or none) means the standard edition.
constexpr std::array kEditionRadios = std::to_array<EditionRadio>({
    {kCompanionEditionRadio, EditionCompanion},
    {kAddOn2EditionRadio, EditionAddOn2},
    {kAddOn2DXEditionRadio, EditionAddOn2DX},
    {kRideEditionRadio, EditionRide},
    {kAddOnLinkEditionRadio, EditionAddOnLink},
});

// Every edition a radio offers, the standard one included.
constexpr std::array kAllEditionRadios = std::to_array<EditionRadio>({
    {kStandardEditionRadio, EditionStandardIdle},
    {kCompanionEditionRadio, EditionCompanion},
    {kAddOn2EditionRadio, EditionAddOn2},
    {kAddOn2DXEditionRadio, EditionAddOn2DX},
    {kRideEditionRadio, EditionRide},
    {kAddOnLinkEditionRadio, EditionAddOnLink},
});

enum class Fetch { Loaded, Cancelled, Failed, TooLarge };

// The file dialog opens at the card root of the stored path, in the edition's folder there.
std::string InitialFolder(const EditorDocument& document, const ProgramFile& file) {
  if (!document.programPath.is_absolute()) return {};
  fs::path folder = CardRootOf(document.programPath, document.startupPath);
  if (folder.empty()) return {};
  if (!file.folder.empty()) folder /= platform::PathFromUtf8(file.folder);
  return platform::Utf8OfPath(folder.make_preferred());
}

Fetch FetchFromCard(const EditorContext& context, const ProgramFile& file, bool askedByUser) {
  EditorDocument& document = context.document;
  document.programPath = platform::PathFromUtf8(CardPathOf(file));
  const auto encoded = card::EncodeCardNamePercent(CardPathOf(file), kCardPathCapacity);
  if (!encoded) {
    document.programLength = 0;
    return Fetch::Failed;
  }
  const auto download =
      context.services.Card().DownloadFile(encoded->text, document.programImage->bytes);
  document.programLength = static_cast<std::int32_t>(download.count);
  switch (download.status) {
    case card::DownloadStatus::Failed:  // the card transfer has shown why
      return Fetch::Failed;
    case card::DownloadStatus::Missing:
      // Passed over at opening, as the folder road passes over a stored path that is gone.
      if (askedByUser) {
        context.host().Message(messages::kProgramReadFailed, ui::MessageStyle::Report);
      }
      return Fetch::Failed;
    case card::DownloadStatus::Ok:
      break;
  }
  if (download.exceedsCapacity) return Fetch::TooLarge;
  // What the card holds now, kept aside for a backup before a write replaces it.
  RememberCardCopy(document, CardPathOf(file),
                   std::span(document.programImage->bytes).first(download.count));
  return Fetch::Loaded;
}

Fetch FetchFromFolder(const EditorContext& context, const ProgramFile& file, bool askForFile) {
  EditorDocument& document = context.document;
  if (askForFile) {
    const auto chosen = context.host().OpenFile({.filter = FilterOf(file),
                                                 .defaultExtension = "KPX",
                                                 .initialName = std::string(file.name),
                                                 .initialFolder = InitialFolder(document, file)});
    if (!chosen) return Fetch::Cancelled;
    document.programPath = platform::PathFromUtf8(*chosen);
  }
  const auto read = platform::ReadWholeFile(document.programPath, ProgramImage::kCapacity);
  if (!read.ok()) {
    context.host().Message(messages::kProgramReadFailed, ui::MessageStyle::Report);
    return Fetch::Failed;
  }
  std::copy(read.bytes.begin(), read.bytes.end(), document.programImage->bytes.begin());
  document.programLength = static_cast<std::int32_t>(read.bytes.size());
  return read.exceedsCapacity ? Fetch::TooLarge : Fetch::Loaded;
}

// The image may now hold the refused file, so nothing can be written until a load succeeds,
// and no option shown may seem to be the file's.
bool LoadFailed(const EditorContext& context, std::optional<int> message,
                std::span<const std::string> args = {}) {
  ClearProgramOptions(context.window);
  context.window.Enable(kWriteButton, false);
  if (message) context.host().Message(*message, ui::MessageStyle::Report, args);
  return false;
}

// The edition radio whose edition alone, among the others, takes these bytes; nothing when
// none or several do.
std::optional<int> OnlyOtherEditionRadio(std::span<const std::uint8_t> file,
                                         ProgramEdition candidate) {
  std::optional<int> found;
  for (const EditionRadio& entry : kAllEditionRadios) {
    if (entry.edition == candidate || !DecodeProgram(file, entry.edition).ok()) continue;
    if (found) return std::nullopt;
    found = entry.radio;
  }
  return found;
}

// 117, or 155 naming the edition the file seems to be of.
bool WrongProgram(const EditorContext& context, std::span<const std::uint8_t> file,
                  ProgramEdition candidate) {
  const std::optional<int> radio = OnlyOtherEditionRadio(file, candidate);
  if (!radio) return LoadFailed(context, messages::kProgramWrong);
  const std::string caption[] = {context.window.Text(*radio)};
  return LoadFailed(context, messages::kProgramOfOtherEdition, caption);
}

}  // namespace

ProgramEdition CandidateEdition(const ui::Dialog& window) {
  for (const EditionRadio& entry : kEditionRadios) {
    if (window.IsChecked(entry.radio)) return entry.edition;
  }
  return EditionStandardIdle;
}

int EditionRadioOf(ProgramEdition edition) {
  for (const EditionRadio& entry : kEditionRadios) {
    if (entry.edition == edition) return entry.radio;
  }
  return kStandardEditionRadio;
}

bool LoadProgram(const EditorContext& context, bool askForFile) {
  EditorDocument& document = context.document;
  const ProgramEdition candidate = CandidateEdition(context.window);
  // Created once and kept: later loads reuse it.
  if (!document.programImage) document.programImage = std::make_unique<ProgramImage>();

  const ProgramFile file = ProgramFileFor(candidate);
  switch (document.useFlashAir ? FetchFromCard(context, file, askForFile)
                               : FetchFromFolder(context, file, askForFile)) {
    case Fetch::Cancelled:
      return true;
    case Fetch::Failed:
      return LoadFailed(context, std::nullopt);
    case Fetch::TooLarge:
      // Only the image's capacity was read; a write would cut the robot's program short.
      return LoadFailed(context, messages::kProgramWrong);
    case Fetch::Loaded:
      break;
  }

  const std::span<const std::uint8_t> bytes(document.programImage->bytes.data(),
                                            static_cast<std::size_t>(document.programLength));
  const ProgramDecoded decoded = DecodeProgram(bytes, candidate);
  if (decoded.edition) document.programEdition = *decoded.edition;
  if (decoded.fault == ProgramFault::First2DX) {
    return LoadFailed(context, messages::kFirst2DXProgram);
  }
  if (decoded.fault) return WrongProgram(context, bytes, candidate);

  // The flag tells the writer to put the comment blocks back over the idle-off block; left set
  // from an earlier file, it would overwrite both regions of a file that never had the block.
  document.idleBlockInstalled = decoded.options.torque == TorqueFound::IdleOff;
  ShowProgramOptions(context.window, document.programEdition, decoded.options);
  ShowHeldEyeColour(context);

  config::WritePath(document.configPath, config::kProgramPath, document.programPath);
  config::WriteText(document.configPath, config::kProgramEdition,
                    std::to_string(document.programEdition));
  context.window.Enable(kWriteButton, true);
  return true;
}

}  // namespace zelvan
