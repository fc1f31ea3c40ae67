#pragma once

#include "document/editor_context.h"

namespace zelvan {

// "サーボログ読込み": a servo log from the card's ADDON folder, or a servo log or capture file
// the user picks, then the servo selection. False when nothing usable was read (reported);
// true otherwise, also when the user cancelled the file dialog.
bool ImportServoLog(const EditorContext& context);

// "キャプチャー": the capture the robot wrote during a remote connection, from the card or
// under the remote folder, then the servo selection. False when nothing usable was read or the
// robot has not taken the values yet (reported).
bool ImportCapture(const EditorContext& context);

}  // namespace zelvan
