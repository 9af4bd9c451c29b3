#pragma once

#include <string>
#include <string_view>

namespace travo {

// `utf8` in Unicode's composed form (NFC): a letter followed by a combining
// mark becomes the one precomposed letter where Unicode has it, so that "e"
// and U+0301 meet a code page's "é". Text that is not valid UTF-8 comes back
// as it was. In the web page the browser composes before text arrives, and
// this passes the text through.
std::string ComposeNfc(std::string_view utf8);

// A letter of any script (Unicode's categories L).
bool IsLetter(char32_t codePoint);
// A capital letter (Unicode's Lu and Lt).
bool IsCapital(char32_t codePoint);

// A mark that combines with the character before it (U+0301, the acute).
bool IsCombiningMark(char32_t codePoint);

// The one character `base` and `mark` compose to ("e" and U+0301 to "é"),
// or 0 where Unicode has none.
char32_t ComposePair(char32_t base, char32_t mark);

}  // namespace travo
