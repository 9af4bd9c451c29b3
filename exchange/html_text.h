#pragma once

#include <string>
#include <string_view>

namespace travo {

// The text of an HTML field as a word list wants it: tags removed (a <br> as
// a blank, so that words on two lines stay apart), the entities &amp; &lt;
// &gt; &quot; &apos; &nbsp; and &#...; decoded. A no-break space becomes a
// plain blank, because nobody can type the other one at the drill. A "<" or
// "&" that starts no tag or entity stays as it is.
std::string PlainTextFromHtml(std::string_view html);

}  // namespace travo
