#pragma once

#include <string>
#include <string_view>

namespace travo {

// The text of an HTML field as a word list wants it: tags removed (a <br>, a
// <div> or another block as a blank, so that words on two lines stay apart),
// what <style> and <script> hold left out, runs of blanks as one, the HTML 4
// named entities and &#...; decoded. A no-break space becomes a plain blank,
// because nobody can type the other one at the drill. A "<" or "&" that
// starts no tag or entity stays as it is.
std::string PlainTextFromHtml(std::string_view html);

// The first entity PlainTextFromHtml would decode ("&eacute;"), empty when none.
std::string_view FirstHtmlEntity(std::string_view text);

// The first tag of HTML's own ("<br>", "</b>", "<div class=x>"), empty when
// none; "x < y" or "<3" is no tag.
std::string_view FirstHtmlTag(std::string_view text);

// The text without the "[sound:file.mp3]" tags of flash-card programs.
std::string WithoutSoundTags(std::string_view text);

}  // namespace travo
