#pragma once

#include <string>

namespace travo {

// Shows `message` where a program started from the desktop, whose standard
// error nobody reads, is seen: a notification (notify-send), else a dialog
// (zenity, kdialog, xmessage), else a terminal window that waits for Enter.
// The message goes as one argument, never through a shell's parsing. False
// when none of these programs is there, or no display is named.
bool ShowDesktopNotice(const std::string& title, const std::string& message);

}  // namespace travo
