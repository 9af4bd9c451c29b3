#include "platform/code_pages/code_page.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>

#include "platform/code_pages/code_page_iconv.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/cp437.h"

namespace travo {
namespace {

static_assert(sizeof(wchar_t) == 4, "towupper_l needs wide characters that hold every code point");

struct Alias {
  char32_t typed;
  char32_t shown;
  bool only437;
};

// Characters people type for one the page shows: the Greek-looking glyphs
// of 437, and the signs Unicode keeps apart from the Greek letters.
constexpr std::array<Alias, 8> kAliases = {{
    {U'\x03B2', U'\x00DF', true},   // beta for sharp s
    {U'\x03BC', U'\x00B5', false},  // mu for micro sign
    {U'\x00B5', U'\x03BC', false},  // micro sign for mu
    {U'\x2126', U'\x03A9', false},  // ohm sign for omega
    // Romanian keyboards send s and t with a comma below; the older pages
    // hold them with a cedilla, as Romanian was written on them.
    {U'\x0219', U'\x015F', false},  // ș for ş
    {U'\x0218', U'\x015E', false},  // Ș for Ş
    {U'\x021B', U'\x0163', false},  // ț for ţ
    {U'\x021A', U'\x0162', false},  // Ț for Ţ
}};

bool IsPcGlyphCode(int code) { return code < 32 || code == 127; }

bool IsGreek(char32_t c) { return c >= 0x0370 && c <= 0x03FF; }

// The C library's case mapping in a UTF-8 locale, whatever locale the
// program runs in; none where no such locale is installed.
class UnicodeCapitals {
 public:
  UnicodeCapitals() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      locale_ = newlocale(LC_CTYPE_MASK, name, locale_t{});
      if (locale_ != locale_t{}) break;
    }
  }
  ~UnicodeCapitals() {
    if (locale_ != locale_t{}) freelocale(locale_);
  }
  UnicodeCapitals(const UnicodeCapitals&) = delete;
  UnicodeCapitals& operator=(const UnicodeCapitals&) = delete;

  std::function<char32_t(char32_t)> Mapping() const {
    if (locale_ == locale_t{}) return {};
    const locale_t locale = locale_;
    return [locale](char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale)); };
  }

 private:
  locale_t locale_{};
};

}  // namespace

CodePage::CodePage(int number, const Tables& tables, const std::function<char32_t(char32_t)>& upperOf)
    : number_(number), unicode_(tables.unicode), own_(tables.own) {
  // The page's own characters win over the PC glyphs and 437 fills that
  // show the same character (850's section sign is 0xF5, not 21).
  std::vector<Reverse> entries;
  entries.reserve(256 + kAliases.size());
  for (const bool own : {true, false}) {
    for (int code = 0; code < 256; ++code) {
      if (tables.own[code] == own) entries.push_back({unicode_[code], static_cast<std::uint8_t>(code)});
    }
  }
  const auto byCodePoint = [](const Reverse& a, const Reverse& b) { return a.codePoint < b.codePoint; };
  const auto sameCodePoint = [](const Reverse& a, const Reverse& b) { return a.codePoint == b.codePoint; };
  std::stable_sort(entries.begin(), entries.end(), byCodePoint);
  entries.erase(std::unique(entries.begin(), entries.end(), sameCodePoint), entries.end());
  reverse_ = entries;  // for the look-ups of the aliases
  for (const Alias& alias : kAliases) {
    if (alias.only437 && number != 437) continue;
    const auto target = FromUnicode(alias.shown);
    if (target && !FromUnicode(alias.typed)) entries.push_back({alias.typed, *target});
  }
  std::stable_sort(entries.begin(), entries.end(), byCodePoint);
  reverse_ = std::move(entries);

  for (int code = 0; code < 256; ++code) upper_[code] = static_cast<std::uint8_t>(code);
  for (int code = 'a'; code <= 'z'; ++code) upper_[code] = static_cast<std::uint8_t>(code - 32);
  if (number == 437 || !upperOf) return;
  if (number == kTurkishCodePage) FoldTurkishI();
  for (int code = 128; code < 256; ++code) {
    if (!tables.own[code]) continue;
    const char32_t capital = upperOf(unicode_[code]);
    if (capital == unicode_[code]) continue;
    // Outside the Greek pages, the Greek letters are 437's mathematical signs (sigma, phi).
    if (number != 737 && number != 869 && IsGreek(capital)) continue;
    const auto capitalCode = FromUnicode(capital);
    if (capitalCode && tables.own[*capitalCode]) upper_[code] = *capitalCode;
  }
}

// Turkish keeps dotted and dotless i apart: i and İ, ı and I.
void CodePage::FoldTurkishI() {
  const auto dotted = FromUnicode(U'\x0130');
  const auto dotless = FromUnicode(U'\x0131');
  if (dotted) upper_['i'] = *dotted;
  if (dotless) upper_[*dotless] = 'I';
}

std::optional<std::uint8_t> CodePage::FromUnicode(char32_t codePoint) const {
  const auto found =
      std::lower_bound(reverse_.begin(), reverse_.end(), codePoint,
                       [](const Reverse& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == reverse_.end() || found->codePoint != codePoint) return std::nullopt;
  return found->code;
}

std::string CodePage::ToUtf8(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, unicode_[static_cast<std::uint8_t>(c)]);
  return out;
}

std::optional<std::string> CodePage::FromUtf8(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (step.kind != Utf8Step::Kind::kCharacter) return std::nullopt;
    const auto code = FromUnicode(step.codePoint);
    if (!code) return std::nullopt;
    out.push_back(static_cast<char>(*code));
    text.remove_prefix(step.length);
  }
  return out;
}

std::string CodePage::UpperCase(std::string_view text) const {
  std::string upper(text);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}

bool CodePage::FoldsBeyondAscii() const {
  for (int code = 128; code < 256; ++code) {
    if (upper_[code] != code) return true;
  }
  return false;
}

std::optional<CodePage::Tables> ReadCodePageTables(int number, std::string& problem) {
  const std::optional<RawCodePage> raw = ReadRawCodePage(number, problem);
  if (!raw) return std::nullopt;
  CodePage::Tables tables;
  for (int code = 0; code < 256; ++code) {
    tables.own[code] = (*raw)[code] && !IsPcGlyphCode(code);
    tables.unicode[code] = tables.own[code] ? *(*raw)[code] : kCp437ToUnicode[code];
  }
  return tables;
}

CodePage::Tables BuiltInCp437Tables() {
  CodePage::Tables tables;
  tables.unicode = kCp437ToUnicode;
  for (int code = 0; code < 256; ++code) tables.own[code] = !IsPcGlyphCode(code);
  return tables;
}

std::optional<CodePage> MakeCodePage(int number, std::string& problem) {
  if (!IsCodePageNumber(number)) {
    problem = "code page " + std::to_string(number) + " is not one the program knows";
    return std::nullopt;
  }
  // 437 is the program's own table, and iconv's is the same: no converter
  // module and no locale of capitals loaded at every start.
  if (number == kDefaultCodePage) return CodePage(number, BuiltInCp437Tables(), {});
  std::optional<CodePage::Tables> tables = ReadCodePageTables(number, problem);
  if (!tables) return std::nullopt;
  const UnicodeCapitals capitals;
  return CodePage(number, *tables, capitals.Mapping());
}

CodePage MakeDefaultCodePage() {
  std::string problem;
  return *MakeCodePage(kDefaultCodePage, problem);
}

}  // namespace travo
