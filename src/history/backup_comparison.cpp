/*
 * Works out what a backup holds and how it differs from the current file. ContentOfBackup takes
 * the kind from the backup's record, or from its file name when there is no record. DecodesAs
 * checks that the bytes decode as that kind, and CompareBackup then builds rows that set the
 * backup's value beside the current one. A current file that is absent or fails to decode leaves
 * the current cells empty and compared false. Startup and character comparisons list every row,
 * while a program comparison against a decoded current file keeps only the rows that differ.
 */
#include "history/backup_comparison.h"

#include <array>

#include "chara/chara_files.h"
#include "formats/chara/chara_codec.h"
#include "formats/program/eye_colour_fields.h"
#include "formats/program/program_codec.h"
#include "formats/program/program_image.h"
#include "formats/startup/startup_codec.h"
#include "formats/startup/startup_image.h"
#include "program/program_files.h"
#include "resources/dialog_templates.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"

namespace zelvan {

namespace {

using platform::BackupKind;

// StartupDecodes needs each of these value sets to decode, while CompareStartup reads only the one
// it is asked for.
constexpr int kValueSets = 3;

std::string Text(int id) { return std::string(resources::LoadString(id)); }

std::string Format(int id, std::string value) {
  const std::string args[] = {std::move(value)};
  return resources::FormatMessage(id, args);
}

bool IsProgramName(std::string_view name) {
  return name == kStandardProgramName || name == kAddOnProgramName ||
         name == kCompanionProgramName || name.ends_with(".KPX") || name.ends_with(".kpx");
}

// A backup without a record gives no edition: its name stands for the edition whose file has
// it, and any other main program is taken as the standard one.
ProgramEdition EditionOfName(std::string_view name) {
  if (name == kCompanionProgramName) return EditionCompanion;
  if (name == kAddOnProgramName) return EditionAddOn2;
  return EditionStandard;
}

bool StartupDecodes(std::span<const std::uint8_t> bytes) {
  // Empty or oversized input is refused before a layout is chosen, since the layout depends on the
  // length.
  if (bytes.empty() || bytes.size() > StartupImage::kCapacity) return false;
  const StartupLayout layout = LayoutForLength(bytes.size());
  for (int set = 0; set < kValueSets; ++set) {
    if (!DecodeStartup(bytes, layout, set).ok()) return false;
  }
  return true;
}

bool ProgramDecodes(std::span<const std::uint8_t> bytes, ProgramEdition edition) {
  // The size check comes first, so an oversized image is never decoded.
  return bytes.size() <= ProgramImage::kCapacity && DecodeProgram(bytes, edition).ok();
}

// A missing attenuator gives an empty cell, so one missing on both sides compares equal.
std::string AttenuatorText(const std::optional<int>& attenuator) {
  return attenuator ? std::to_string(*attenuator) : std::string();
}

Comparison CompareStartup(std::span<const std::uint8_t> backup,
                          std::optional<std::span<const std::uint8_t>> current, int valueSet) {
  Comparison comparison;
  // The backup is decoded without a check because CompareBackup has already passed it through
  // DecodesAs.
  const StartupValues was = DecodeStartup(backup, LayoutForLength(backup.size()), valueSet).values;
  std::optional<StartupValues> now;
  // The current file is read only if every value set decodes; otherwise the rows carry the
  // backup's values alone and differs stays false.
  if (current && StartupDecodes(*current)) {
    now = DecodeStartup(*current, LayoutForLength(current->size()), valueSet).values;
    comparison.compared = true;
  }
  // One row per servo, in kServoFields order, followed by the attenuator row.
  for (std::size_t i = 0; i < kServoCount; ++i) {
    ComparisonRow row{std::string(resources::ServoLabel(kServoFields[i].servoId)),
                      std::to_string(was.servos[i])};
    if (now) {
      row.current = std::to_string(now->servos[i]);
      row.differs = was.servos[i] != now->servos[i];
    }
    comparison.rows.push_back(std::move(row));
  }
  ComparisonRow attenuator{Text(messages::kItemAttenuator), AttenuatorText(was.attenuator)};
  if (now) {
    attenuator.current = AttenuatorText(now->attenuator);
    attenuator.differs = was.attenuator != now->attenuator;
  }
  comparison.rows.push_back(std::move(attenuator));
  return comparison;
}

std::string OnOff(const std::optional<bool>& on) {
  // An empty string stands for an option the decoder did not find. Two missing values therefore
  // match, while a value missing on one side differs.
  if (!on) return {};
  return Text(*on ? messages::kValueOn : messages::kValueOff);
}

std::string TorqueText(const std::optional<TorqueFound>& torque) {
  if (!torque) return {};
  switch (*torque) {
    case TorqueFound::On:
      return Text(messages::kValueOn);
    case TorqueFound::Off:
      return Text(messages::kValueOff);
    case TorqueFound::IdleOff:
      return Text(messages::kValueIdleOff);
  }
  return {};
}

std::string MonitorText(const std::optional<MonitorFound>& monitor) {
  if (!monitor) return {};
  switch (monitor->mode) {
    case MonitorMode::Standard:
      return Text(messages::kValueStandard);
    case MonitorMode::Off:
      return Text(messages::kValueOff);
    case MonitorMode::Custom:
      return Format(messages::kValueCustom, std::to_string(monitor->custom));
  }
  return {};
}

std::string WarningText(const std::optional<WarningFound>& warning) {
  if (!warning) return {};
  if (!warning->on) return Text(messages::kValueOff);
  // The flag chooses which of the two literal thresholds fills the message.
  return Format(messages::kValueOnAt, warning->threshold2100 ? "2100" : "2200");
}

std::string BlinkText(const std::optional<bool>& noBlink) {
  if (!noBlink) return {};
  return Text(*noBlink ? messages::kValueNoBlink : messages::kValueBlinks);
}

// A main program's options as the history names them, in the order of the options window.
struct ProgramItem {
  // The message that names the option, and the function that turns the decoded options into its
  // cell text.
  int item;
  std::string (*text)(const ProgramOptions&);
};

// The rows follow this order, with eye colour added last.
constexpr std::array<ProgramItem, 7> kProgramItems = {{
    {messages::kItemTorque, [](const ProgramOptions& o) { return TorqueText(o.torque); }},
    {messages::kItemVoltage, [](const ProgramOptions& o) { return MonitorText(o.voltage); }},
    {messages::kItemWarning, [](const ProgramOptions& o) { return WarningText(o.warning); }},
    {messages::kItemTimeout, [](const ProgramOptions& o) { return MonitorText(o.timeout); }},
    {messages::kItemVoice, [](const ProgramOptions& o) { return OnOff(o.voiceOn); }},
    {messages::kItemSensor, [](const ProgramOptions& o) { return OnOff(o.sensorOn); }},
    {messages::kItemBlink, [](const ProgramOptions& o) { return BlinkText(o.noBlink); }},
}};

Comparison CompareProgram(std::span<const std::uint8_t> backup,
                          std::optional<std::span<const std::uint8_t>> current,
                          ProgramEdition edition) {
  Comparison comparison;
  const ProgramDecoded was = DecodeProgram(backup, edition);
  // The edition the decoder finds in the bytes wins, and the one passed in is used only when it
  // finds none; the eye-colour field is read with the result.
  const ProgramEdition wasEdition = was.edition.value_or(edition);
  std::optional<ProgramDecoded> now;
  ProgramEdition nowEdition = edition;
  // The current file is decoded with the passed edition, not with the one found in the backup.
  if (current && ProgramDecodes(*current, edition)) {
    now = DecodeProgram(*current, edition);
    nowEdition = now->edition.value_or(edition);
    comparison.compared = true;
  }
  // Once a current file has decoded, equal values are dropped, so backup On against current On
  // gives no row and against Off a differing row. Without a current file every item gets a row,
  // with an empty current cell and differs false.
  const auto add = [&](int item, std::string wasText, std::string nowText) {
    const bool differs = now && wasText != nowText;
    if (now && !differs) return;
    comparison.rows.push_back(
        {Text(item), std::move(wasText), now ? std::move(nowText) : std::string(), differs});
  };
  for (const ProgramItem& item : kProgramItems) {
    add(item.item, item.text(was.options), now ? item.text(now->options) : std::string());
  }
  // Eye colour is read from the raw bytes, not from ProgramOptions.
  add(messages::kItemEyeColour, EyeColourFieldText(backup, wasEdition),
      now ? EyeColourFieldText(*current, nowEdition) : std::string());
  return comparison;
}

std::string CharaText(const CharaValue& value) {
  // An undecided value reads the same for both kinds; a decided Flag names no character.
  if (!value.decided) return Text(messages::kValueNotDecided);
  if (value.kind == CharaKind::Flag) return Text(messages::kValueDecided);
  switch (value.character) {
    case Character::Mischievous:
      return Text(messages::kValueMischievous);
    case Character::Normal:
      return Text(messages::kValueNormal);
    case Character::Carefree:
      return Text(messages::kValueCarefree);
  }
  return {};
}

Comparison CompareChara(std::span<const std::uint8_t> backup,
                        std::optional<std::span<const std::uint8_t>> current) {
  Comparison comparison;
  // The value is taken without a check, which relies on CompareBackup's DecodesAs having accepted
  // the backup. There is always exactly one row.
  ComparisonRow row{Text(messages::kItemCharacter), CharaText(*DecodeChara(backup).value)};
  if (current) {
    if (const CharaDecoded now = DecodeChara(*current); now.ok()) {
      row.current = CharaText(*now.value);
      row.differs = row.current != row.backup;
      comparison.compared = true;
    }
  }
  comparison.rows.push_back(std::move(row));
  return comparison;
}

}  // namespace

std::optional<platform::BackupContent> ContentOfBackup(const platform::BackupEntry& backup) {
  // A recorded origin overrides the file name. A name that is none of the known files gives
  // nullopt.
  if (backup.origin) return backup.origin->content;
  const std::string_view name = backup.fileName;
  if (name == kStartupFileName) return platform::BackupContent{BackupKind::StartupSettings};
  if (name == kCharacterFileName || name == kFlagFileName) {
    return platform::BackupContent{BackupKind::CharacterRecord};
  }
  if (IsProgramName(name)) {
    return platform::BackupContent{BackupKind::MainProgram, EditionOfName(name)};
  }
  return std::nullopt;
}

// The largest size a file of this kind may have, or 0 for a value outside the enum.
std::size_t LargestFileOf(platform::BackupKind kind) {
  switch (kind) {
    case BackupKind::StartupSettings:
      return StartupImage::kCapacity;
    case BackupKind::MainProgram:
      return ProgramImage::kCapacity;
    case BackupKind::CharacterRecord:
      return kCharacterLayout.size;
  }
  return 0;
}

bool DecodesAs(const platform::BackupContent& content, std::span<const std::uint8_t> bytes) {
  switch (content.kind) {
    case BackupKind::StartupSettings:
      return StartupDecodes(bytes);
    case BackupKind::MainProgram:
      return ProgramDecodes(bytes, content.edition);
    case BackupKind::CharacterRecord:
      return DecodeChara(bytes).ok();
  }
  return false;
}

Comparison CompareBackup(const platform::BackupContent& content,
                         std::span<const std::uint8_t> backup,
                         std::optional<std::span<const std::uint8_t>> current, int valueSet) {
  // A backup that does not decode as its content gives an empty Comparison; valueSet matters only
  // for startup settings.
  if (!DecodesAs(content, backup)) return {};
  switch (content.kind) {
    case BackupKind::StartupSettings:
      return CompareStartup(backup, current, valueSet);
    case BackupKind::MainProgram:
      return CompareProgram(backup, current, content.edition);
    case BackupKind::CharacterRecord:
      return CompareChara(backup, current);
  }
  return {};
}

}  // namespace zelvan
