#include "startup/start_program.h"

#include <algorithm>
#include <optional>
#include <string>

#include "document/card_root.h"
#include "formats/startup/jump_element.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "resources/message_ids.h"
#include "startup/startup_settings.h"

namespace zelvan {

namespace {

namespace fs = std::filesystem;

// The file dialog opens on the program named now, in the folder of STARTUP.XML.
ui::FileRequest ProgramFileRequest(const EditorDocument& document, const JumpElement& element) {
  ui::FileRequest request{.filter = "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ|*.KPX||", .defaultExtension = "KPX"};
  const fs::path folder = document.startupPath.parent_path();
  std::optional<std::string> name = platform::Cp932ToUtf8(element.name);
  if (!name) {
    request.initialFolder = platform::Utf8OfPath(folder);
    return request;
  }
  // Converted first: a "\" byte inside a double-byte character is no separator. The name's
  // separators become the system's own, as the folder's are.
  std::replace(name->begin(), name->end(), '\\', '/');
  request.initialName =
      platform::Utf8OfPath((folder / platform::PathFromUtf8(*name)).make_preferred());
  return request;
}

// Characters a card's file system cannot hold in a name; a quote or a line break would also
// end the element early and leave the robot a settings file it cannot read.
bool UsableInName(const std::string& part) {
  if (part.empty()) return false;
  return std::none_of(part.begin(), part.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x20 ||
           std::string_view("\"*:<>?\\|").find(ch) != std::string_view::npos;
  });
}

// The chosen file as the robot names it (UTF-8): its path from root with "\" between folders.
// Nothing when a part of the name cannot be stored.
std::optional<std::string> StoredName(const fs::path& file, const fs::path& root) {
  const fs::path relative = root.empty() ? file : file.lexically_relative(root);
  std::string name;
  for (const fs::path& part : relative) {
    const std::string text = platform::Utf8OfPath(part);
    if (!UsableInName(text) || part == "." || part == "..") return std::nullopt;
    if (!name.empty()) name += '\\';
    name += text;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

// The name to store for the chosen file, or nothing when the user keeps the present one. A
// file on no card can only be started once the user puts it in the card's top folder, so
// storing its bare name is a question for the user.
std::optional<std::optional<std::string>> NameToStore(ui::Host& host, const fs::path& chosen,
                                                      const fs::path& startupPath) {
  std::error_code error;
  fs::path file = fs::weakly_canonical(chosen, error);
  if (error) file = chosen.lexically_normal();
  if (const auto root = RobotCardRootOf(file, startupPath)) return StoredName(file, *root);
  const std::string args[] = {platform::Utf8OfPath(file.filename())};
  if (host.Message(messages::kStartProgramOutsideCard, ui::MessageStyle::Question, args) !=
      ui::Answer::Yes) {
    return std::nullopt;
  }
  return StoredName(file.filename(), {});
}

int RefusalMessage(JumpRewriteError error) {
  switch (error) {
    case JumpRewriteError::NameTooLong:
      return messages::kStartProgramNameTooLong;
    case JumpRewriteError::LayoutChanges:
      return messages::kStartProgramChangesLayout;
  }
  return messages::kStartProgramNameTooLong;
}

}  // namespace

void SelectStartupProgram(const EditorContext& context) {
  EditorDocument& document = context.document;
  ui::Host& host = context.host();
  // Refused writes are told before the user chooses anything.
  if (!HeldStartupWritesBack(document)) {
    host.Message(messages::kStartupWriteFailed, ui::MessageStyle::Report);
    return;
  }
  const std::span<std::uint8_t> image(document.startupImage->bytes);
  const auto length = static_cast<std::size_t>(document.startupLength);
  const std::optional<JumpElement> element = FindJumpElement(image.first(length));
  if (!element) {
    host.Message(messages::kNoStartProgram, ui::MessageStyle::Report);
    return;
  }

  const std::optional<std::string> chosen = host.OpenFile(ProgramFileRequest(document, *element));
  if (!chosen) return;
  const auto stored = NameToStore(host, platform::PathFromUtf8(*chosen), document.startupPath);
  if (!stored) return;
  const std::optional<std::string>& name = *stored;
  const std::optional<std::string> cp932 = name ? platform::Utf8ToCp932(*name) : std::nullopt;
  if (!cp932) {
    host.Message(messages::kStartProgramNameUnusable, ui::MessageStyle::Report);
    return;
  }
  const JumpRewrite rewrite = RewriteJumpName(image, length, *element, *cp932);
  if (!rewrite.ok()) {
    host.Message(RefusalMessage(*rewrite.error), ui::MessageStyle::Report);
    return;
  }
  document.startupLength = static_cast<std::int32_t>(rewrite.length);
  WriteStartupSettings(context);
}

}  // namespace zelvan
