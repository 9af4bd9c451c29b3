#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travo::testing {

// The colours the screen cases run in. In the default scheme several window
// slots share their colours (the list windows of the editor, the Load File
// and the Load User File screens, for one), so a screen drawn in another
// slot's colours would look right. Here every role of every slot and the
// three screen-wide attributes have an attribute no other one has.
//
// An attribute of the scheme has a name: "10.box" for `boxColour` of slot 10
// (box, info, data, title, question, shadow, warning), and "screenAttr",
// "menuItem", "menuSelect" for the screen-wide ones.

// The colour file that gives the program this scheme.
std::string DistinctColourFileText();

// "10.box" for the attribute of slot 10's box colour; nothing for an
// attribute the scheme does not use.
std::optional<std::string> DistinctColourName(int attr);

// The attribute of a name, as above.
std::optional<int> DistinctColourAttr(std::string_view name);

}  // namespace travo::testing
