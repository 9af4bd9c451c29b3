#pragma once

#include <iconv.h>
#include <locale.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages/code_page.h"

namespace travo {

// A field in the code page, or why it cannot be one.
struct EncodedField {
  std::string bytes;       // at most the `keep` bytes Encode was given
  std::size_t length = 0;  // characters of the whole field in the code page
  std::string problem;     // empty when the field converted
};

// UTF-8 to a code page through the table the screens use, so that a word
// reads back exactly as the screen shows it. With transliteration, a
// character the code page lacks goes through iconv ("ł" to "l" in 437, "“"
// to "\""). Control characters never pass, nor the glyphs the table gives the
// codes 1 to 31 and 127 (a list entry cannot hold those codes).
class CodePageEncoder {
 public:
  // `page` must outlive the encoder.
  CodePageEncoder(const CodePage& page, bool transliterate);
  ~CodePageEncoder();
  CodePageEncoder(const CodePageEncoder&) = delete;
  CodePageEncoder& operator=(const CodePageEncoder&) = delete;

  // False when transliteration was asked for and iconv cannot give it.
  bool Ready() const { return !transliterate_ || converter_ != kNoConverter; }

  // Keeps at most `keep` bytes but counts them all, so that a field of a
  // line of many megabytes costs no copy of it.
  EncodedField Encode(std::string_view utf8, std::size_t keep = std::string::npos);

  // What was written as another character the page has for it (Romanian's
  // "ș" as 852's "ş"), each named once over every field encoded; empty when
  // nothing was.
  std::string WrittenAsNote() const;

  // When fields held characters the page lacks and another of the program's
  // pages has every one of them: which, as "--codepage N"; else empty.
  std::string OtherPageNote() const;

 private:
  struct WrittenAs {
    char32_t typed;
    char32_t written;
  };
  void NoteWrittenAs(char32_t typed, char32_t written);

  static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
  bool Transliterate(std::string_view character, std::string& out);

  const CodePage& page_;
  bool transliterate_;
  iconv_t converter_ = kNoConverter;
  locale_t locale_ = nullptr;  // whose transliterations iconv uses
  std::vector<WrittenAs> writtenAs_;
  std::vector<char32_t> lacking_;  // every character the page lacked, each once, a few hundred at most
};

// When the bytes of a list read as words under another of the program's
// pages and not under `page` (a Cyrillic list under 437): which, as
// "--codepage N"; else empty. A word reads as words when its letters beyond
// ASCII are letters, all of one script.
std::string ListPageNote(std::string_view listBytes, const CodePage& page);

// Shows a field in a report: control characters and bytes that are not UTF-8
// as \xNN, at most `longest` characters and an ellipsis.
std::string ShownText(std::string_view utf8, std::size_t longest = 40);

}  // namespace travo
