#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "document/editor_context.h"
#include "formats/remote/remote_records.h"
#include "remote/servo_send.h"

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

// How the boxes are checked for a command: as button 10 does (a refused box takes the focus and
// its message shows), or quietly, for a send nobody asked for at that moment.
enum class BoxCheck { Shown, Quiet };

// The command button 10 writes now: the speed, the twenty boxes and, when the values were
// changed, the next colour. Nothing when a box holds no value in its range.
std::optional<ServoCommand> CurrentServoCommand(const EditorContext& context, BoxCheck check);

// Where the servo command file goes now: the card, the remote folder's ADDON, or, when no
// remote folder is known, nowhere (an empty path, which a send fails on).
ServoSendRoad RemoteRoad(const EditorContext& context);

// A servo command that did not go out ends the connection as button 10's failure does, and
// a folder that could not be written is forgotten. report: the failure's message is shown
// (never for a send the user cancelled).
void OnServoSendFailed(const EditorContext& context, const ServoSendResult& result, bool report);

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
