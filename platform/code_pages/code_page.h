#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// What the machine's code page makes of a byte, and back. Every page keeps
// the PC's glyphs for the codes 1 to 31 and 127, U+0000 for code 0 (shown as
// a blank), and 437's character for a byte the page does not define, so that
// the screens look the same on every page.
class CodePage {
 public:
  struct Tables {
    std::array<char32_t, 256> unicode{};
    // The byte shows the page's own character, not a PC glyph or a 437 fill.
    std::array<bool, 256> own{};
  };

  // `upperOf` gives the Unicode capital of a character; without it, or under
  // 437, only a to z fold.
  CodePage(int number, const Tables& tables, const std::function<char32_t(char32_t)>& upperOf);

  int Number() const { return number_; }
  char32_t ToUnicode(std::uint8_t code) const { return unicode_[code]; }

  // What a cell holding `code` looks like: never a control character.
  char32_t GlyphOf(std::uint8_t code) const { return code == 0 ? U' ' : unicode_[code]; }

  // The page gives the byte a character of its own: not a PC glyph of the
  // control codes, nor 437's character standing in for a byte it leaves undefined.
  bool Defines(std::uint8_t code) const { return own_[code]; }

  // The byte of a Unicode character, if the page shows it.
  std::optional<std::uint8_t> FromUnicode(char32_t codePoint) const;

  // Bytes to UTF-8, every byte through the table.
  std::string ToUtf8(std::string_view text) const;

  // UTF-8 to bytes; nothing when the text is not valid UTF-8 or holds a
  // character the page lacks.
  std::optional<std::string> FromUtf8(std::string_view text) const;

  // The capital of a small letter whose capital the page also holds. Under
  // 437 only a to z fold, as the screens and stored lists have always had it;
  // under 857 i folds to İ and ı to I, as Turkish has them.
  std::uint8_t UpperCase(std::uint8_t code) const { return upper_[code]; }
  char UpperCase(char c) const { return static_cast<char>(upper_[static_cast<std::uint8_t>(c)]); }
  std::string UpperCase(std::string_view text) const;
  // Some letter above 127 has a capital: false under 437, and where the C
  // library could give no capitals (no UTF-8 locale installed).
  bool FoldsBeyondAscii() const;

 private:
  struct Reverse {
    char32_t codePoint;
    std::uint8_t code;
  };

  static constexpr int kTurkishCodePage = 857;
  void FoldTurkishI();

  int number_;
  std::array<char32_t, 256> unicode_;
  std::array<bool, 256> own_;
  std::array<std::uint8_t, 256> upper_{};
  std::vector<Reverse> reverse_;  // sorted by code point, one entry each
};

// The byte-to-Unicode table iconv gives for code page `number`, with the
// PC's glyphs laid over the control codes and 437's over undefined bytes.
// Nothing, and `problem` says why, when iconv cannot convert from it.
std::optional<CodePage::Tables> ReadCodePageTables(int number, std::string& problem);

// 437's table as the program holds it, for a machine whose iconv lacks CP437.
CodePage::Tables BuiltInCp437Tables();

// Code page `number` (one of kCodePages), made once at start-up. 437 never
// fails: without iconv it is the program's own table.
std::optional<CodePage> MakeCodePage(int number, std::string& problem);

// Code page 437, which every machine has.
CodePage MakeDefaultCodePage();

}  // namespace travo
