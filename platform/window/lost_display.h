#pragma once

#include <string_view>

namespace travo {

// Ends the program at once when the window's display has gone away, with one
// line naming `why` and kLostDisplayStatus: nothing can be shown or asked any
// more. Files are replaced atomically, so each one stays whole.
[[noreturn]] void EndForLostDisplay(std::string_view why);

}  // namespace travo
