#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "document/editor_context.h"

namespace zelvan {

// "リモート接続", after the click changed the check box: on, the connect record is written
// (asking first where the robot's drive is when that is not known) and "リモート送信" and
// "キャプチャー" are enabled; off, the servo command file is cleared and both are disabled.
// A start that fails leaves the box clear.
void OnRemoteConnect(const EditorContext& context);

// "リモート送信": the speed, the twenty boxes as they stand and, when the values were changed,
// the next colour, written as the servo command file. False when a box was refused or the file
// could not be written (both reported); a write that failed also ends the connection.
bool OnRemoteSend(const EditorContext& context);

// Asks where the robot's drive is: the folder two levels above the REMOTE.LOG the user picks
// becomes the remote folder, here and in the configuration file. False when the user cancels.
bool ChooseRemoteFolder(const EditorContext& context);

// Writes one record into the ADDON folder of the card or of the remote folder, and reports a
// failure. A local write that fails forgets the remote folder, so the next connection asks for
// it again; with no remote folder nothing is written.
bool WriteRemoteFile(const EditorContext& context, std::string_view name,
                     std::span<const std::uint8_t> data);

// The folder two levels above a chosen file, ending with a separator.
std::filesystem::path RemoteFolderOf(const std::filesystem::path& chosenFile);

}  // namespace zelvan
