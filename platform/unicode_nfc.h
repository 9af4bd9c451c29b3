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

}  // namespace travo
