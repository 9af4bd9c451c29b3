#include "exchange/code_page_encoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/cp437.h"
#include "platform/code_pages/unicode_nfc.h"

namespace travo {

namespace {

constexpr std::size_t kLackingShown = 4;
// Enough for any alphabet's letters in both cases.
constexpr std::size_t kLackingKept = 256;

enum class Script { kNone, kLatin, kGreek, kCyrillic, kOther };

Script ScriptOf(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(c) ? Script::kLatin : Script::kNone;
  if (!IsLetter(c)) return Script::kNone;
  if (c < 0x250 || (c >= 0x1E00 && c <= 0x1EFF)) return Script::kLatin;
  if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return Script::kGreek;
  if (c >= 0x400 && c <= 0x52F) return Script::kCyrillic;
  return Script::kOther;
}

// The entries of a list whose bytes beyond ASCII read, under `page`, as
// letters of one script; and how many entries have such bytes at all.
struct Reading {
  int wordsRead = 0;
  int wordsBeyondAscii = 0;
};

Reading ReadWords(std::string_view listBytes, const CodePage& page) {
  Reading reading;
  std::size_t start = 0;
  while (start < listBytes.size()) {
    std::size_t end = listBytes.find('\x01', start);
    if (end == std::string_view::npos) end = listBytes.size();
    const std::string_view entry = listBytes.substr(start, end - start);
    start = end + 1;
    bool beyondAscii = false;
    bool read = true;
    Script script = Script::kNone;
    bool afterSmallLetter = false;
    for (const char byte : entry) {
      const auto code = static_cast<std::uint8_t>(byte);
      const char32_t character = page.ToUnicode(code);
      const Script of = ScriptOf(character);
      if (code >= 0x80) {
        beyondAscii = true;
        if (of == Script::kNone || !page.Defines(code)) read = false;
      }
      if (of == Script::kNone) {
        afterSmallLetter = false;
        continue;
      }
      // One script a word, and no capital after a small letter ("кОшКа").
      const bool capital = IsCapital(character);
      if ((script != Script::kNone && of != script) || (capital && afterSmallLetter)) read = false;
      script = of;
      afterSmallLetter = !capital;
    }
    if (!beyondAscii) continue;
    ++reading.wordsBeyondAscii;
    if (read) ++reading.wordsRead;
  }
  return reading;
}

// Where several pages serve, the one most machines of the language had first
// (866 for Russian, though 855 has its letters too).
constexpr std::array<int, 14> kCommonFirst = {437,  850, 852, 866, 737, 857, 775,
                                              1125, 855, 858, 860, 863, 865, 869};

void SortCommonFirst(std::vector<int>& pages) {
  const auto rank = [](int number) {
    return std::find(kCommonFirst.begin(), kCommonFirst.end(), number) - kCommonFirst.begin();
  };
  std::stable_sort(pages.begin(), pages.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
}

std::string OtherPages(const std::vector<int>& numbers) {
  std::string text = "--codepage " + std::to_string(numbers.front());
  if (numbers.size() == 1) return text;
  text += " (or";
  for (std::size_t i = 1; i < numbers.size(); ++i) text += (i == 1 ? " " : ", ") + std::to_string(numbers[i]);
  return text + ")";
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F);
}
bool IsControlCode(std::uint8_t code) { return code < 0x20 || code == 0x7F; }

std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

std::string CodePointName(char32_t codePoint) { return "U+" + Hex(static_cast<unsigned>(codePoint), 4); }

std::string Character(char32_t codePoint) {
  std::string text = "\"";
  AppendUtf8(text, codePoint);
  return text + "\"";
}

// Why a control character, or a glyph that stands for a control code, cannot
// go into a list entry.
std::string ControlProblem(char32_t codePoint, std::uint8_t code, int pageNumber) {
  if (codePoint == 1) return "holds the byte 1, which separates the entries of a list file";
  if (IsControl(codePoint)) return "holds the control character " + CodePointName(codePoint);
  if (code == 1) {
    return "holds " + Character(codePoint) + ", code 1 of code page " + std::to_string(pageNumber) +
           ", which separates the entries of a list file";
  }
  return "holds " + Character(codePoint) + ", the control code " + std::to_string(code) + " of code page " +
         std::to_string(pageNumber);
}

}  // namespace

CodePageEncoder::CodePageEncoder(const CodePage& page, bool transliterate)
    : page_(page), transliterate_(transliterate) {
  if (!transliterate_) return;
  converter_ = ::iconv_open(("CP" + std::to_string(page.Number()) + "//TRANSLIT").c_str(), "UTF-8");
  // glibc transliterates by the tables of the thread's locale; the plain C
  // locale has few ("ł" stays "?"). C.UTF-8 has them all and gives the same
  // result whatever the user's own locale is.
  locale_ = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
}

CodePageEncoder::~CodePageEncoder() {
  if (converter_ != kNoConverter) ::iconv_close(converter_);
  if (locale_ != nullptr) ::freelocale(locale_);
}

bool CodePageEncoder::Transliterate(std::string_view character, std::string& out) {
  if (converter_ == kNoConverter) return false;
  ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  std::string input(character);
  char buffer[32];
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* outPointer = buffer;
  std::size_t outLeft = sizeof buffer;
  const locale_t previous = locale_ != nullptr ? ::uselocale(locale_) : nullptr;
  const std::size_t converted = ::iconv(converter_, &in, &inLeft, &outPointer, &outLeft);
  if (previous != nullptr) ::uselocale(previous);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  const std::string_view result(buffer, sizeof buffer - outLeft);
  // glibc writes "?" for a character it has no transliteration for.
  if (result == "?") return false;
  for (const char byte : result) {
    if (IsControlCode(static_cast<std::uint8_t>(byte))) return false;
  }
  out.append(result);
  return true;
}

EncodedField CodePageEncoder::Encode(std::string_view utf8, std::size_t keep) {
  EncodedField field;
  std::vector<char32_t> lacking;
  bool moreLacking = false;
  // "e" and U+0301 are the page's "é", as a spreadsheet may have stored it.
  const std::string composed = ComposeNfc(utf8);
  std::string_view rest = composed;
  while (!rest.empty()) {
    const Utf8Step step = DecodeUtf8(rest);
    if (step.kind != Utf8Step::Kind::kCharacter) {
      field.problem = "is not UTF-8 text (the byte 0x" + Hex(static_cast<std::uint8_t>(rest[0]), 2) + ")";
      return field;
    }
    const std::string_view encoded = rest.substr(0, step.length);
    rest.remove_prefix(step.length);
    if (IsControl(step.codePoint)) {
      field.problem = ControlProblem(step.codePoint, 0, page_.Number());
      return field;
    }
    auto code = page_.FromUnicode(step.codePoint);
    if (code && IsControlCode(*code)) {
      field.problem = ControlProblem(step.codePoint, *code, page_.Number());
      return field;
    }
    // A byte the page leaves undefined reads back as something else elsewhere.
    if (code && !page_.Defines(*code)) code.reset();
    if (code && page_.ToUnicode(*code) != step.codePoint)
      NoteWrittenAs(step.codePoint, page_.ToUnicode(*code));
    const std::size_t before = field.bytes.size();
    if (code) {
      field.bytes.push_back(static_cast<char>(*code));
    } else if (!transliterate_ || !Transliterate(encoded, field.bytes)) {
      if (lacking_.size() < kLackingKept &&
          std::find(lacking_.begin(), lacking_.end(), step.codePoint) == lacking_.end()) {
        lacking_.push_back(step.codePoint);
      }
      if (std::find(lacking.begin(), lacking.end(), step.codePoint) == lacking.end()) {
        if (lacking.size() < kLackingShown) {
          lacking.push_back(step.codePoint);
        } else {
          moreLacking = true;
        }
      }
    }
    field.length += field.bytes.size() - before;
    if (field.bytes.size() > keep) field.bytes.resize(keep);
  }
  if (!lacking.empty()) {
    std::string names;
    for (std::size_t i = 0; i < lacking.size(); ++i) {
      if (i > 0) names += ", ";
      names += Character(lacking[i]) + " (" + CodePointName(lacking[i]) + ")";
    }
    if (moreLacking) names += " and more";
    field.problem = "holds " + names + ", which code page " + std::to_string(page_.Number()) + " lacks";
  }
  return field;
}

void CodePageEncoder::NoteWrittenAs(char32_t typed, char32_t written) {
  for (const WrittenAs& known : writtenAs_) {
    if (known.typed == typed) return;
  }
  writtenAs_.push_back({typed, written});
}

std::string CodePageEncoder::WrittenAsNote() const {
  if (writtenAs_.empty()) return "";
  std::string typed;
  std::string written;
  for (std::size_t i = 0; i < writtenAs_.size(); ++i) {
    const std::string_view between = i == 0 ? "" : i + 1 == writtenAs_.size() ? " and " : ", ";
    typed += std::string(between) + Character(writtenAs_[i].typed);
    written += std::string(between) + Character(writtenAs_[i].written);
  }
  return typed + " written as " + written + ", the letters code page " + std::to_string(page_.Number()) +
         " has for them";
}

std::string CodePageEncoder::OtherPageNote() const {
  if (lacking_.empty()) return "";
  std::vector<int> pages;
  for (const CodePageName& name : kCodePages) {
    if (name.number == page_.Number()) continue;
    std::string problem;
    const std::optional<CodePage> other = MakeCodePage(name.number, problem);
    if (!other) continue;
    const bool hasAll = std::all_of(lacking_.begin(), lacking_.end(), [&other](char32_t c) {
      const auto code = other->FromUnicode(c);
      return code && !IsControlCode(*code) && other->Defines(*code);
    });
    if (hasAll) pages.push_back(name.number);
  }
  if (pages.empty()) return "";
  SortCommonFirst(pages);
  return "every character code page " + std::to_string(page_.Number()) + " lacks is in code page " +
         std::to_string(pages.front()) + ": import with " + OtherPages(pages);
}

std::string ListPageNote(std::string_view listBytes, const CodePage& page) {
  const Reading here = ReadWords(listBytes, page);
  if (here.wordsRead == here.wordsBeyondAscii) return "";
  int best = here.wordsRead;
  std::vector<int> pages;
  for (const CodePageName& name : kCodePages) {
    if (name.number == page.Number()) continue;
    std::string problem;
    const std::optional<CodePage> other = MakeCodePage(name.number, problem);
    if (!other) continue;
    const int read = ReadWords(listBytes, *other).wordsRead;
    if (read > best) {
      best = read;
      pages.clear();
    }
    if (read == best && read > here.wordsRead) pages.push_back(name.number);
  }
  // Only a clear gain: most words that read as no words here read as words there.
  if (pages.empty() || 2 * (best - here.wordsRead) < here.wordsBeyondAscii - here.wordsRead) return "";
  const int unread = here.wordsBeyondAscii - here.wordsRead;
  SortCommonFirst(pages);
  return std::to_string(unread) + (unread == 1 ? " of its words reads" : " of its words read") +
         " as no words in code page " + std::to_string(page.Number()) + " but as words in code page " +
         std::to_string(pages.front()) + ": it may be a list of that page; " + OtherPages(pages) +
         " reads it so";
}

std::string ShownText(std::string_view utf8, std::size_t longest) {
  std::string shown;
  std::size_t characters = 0;
  while (!utf8.empty()) {
    if (characters == longest) {
      shown += "...";
      break;
    }
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.kind != Utf8Step::Kind::kCharacter) {
      shown += "\\x" + Hex(static_cast<std::uint8_t>(utf8[0]), 2);
      utf8.remove_prefix(1);
    } else {
      if (IsControl(step.codePoint)) {
        shown += "\\x" + Hex(static_cast<unsigned>(step.codePoint), 2);
      } else {
        shown.append(utf8.substr(0, step.length));
      }
      utf8.remove_prefix(step.length);
    }
    ++characters;
  }
  return shown;
}

}  // namespace travo
