/*
 * Reduces HTML to the plain text a word list can hold, and finds the first entity or tag in text
 * that nobody declared to be HTML. PlainTextFromHtml walks the input once from left to right: a
 * tag, an entity or a blank is consumed as a unit, and whatever fails to parse as one is copied
 * byte by byte. FirstHtmlEntity uses the same Entity lookup and length limit, so it points only at
 * what the converter would decode. FirstHtmlTag is stricter than the converter and accepts known
 * tag names alone. The functions keep no state between calls.
 */
#include "exchange/html_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "exchange/html_entities.h"
#include "platform/ascii_case.h"
#include "platform/code_pages/cp437.h"

namespace travo {

namespace {

// Measured from the "&" to the ";", so "&#x10FFFF;" counts 9. The limit keeps a stray "&" from
// pairing with a semicolon far along in the text.
constexpr std::size_t kLongestEntity = 12;  // "&#x10FFFF;" and a little room
constexpr char32_t kNoBreakSpace = 0xA0;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads letters and digits up to the first other character, so "BR/>" and "br class=x>" both give
// "br", and "!--" gives an empty name.
std::string LowerName(std::string_view tag) {
  std::string name;
  for (const char c : tag) {
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9')) break;
    name.push_back(LowerAscii(c));
  }
  return name;
}

// Tags that break a line where a page shows them: words on either side stay apart.
bool SeparatesWords(std::string_view name) {
  constexpr std::string_view kBreaking[] = {
      "br", "div", "p",  "li", "ul", "ol", "tr", "td",    "th",         "h1",  "h2",      "h3",
      "h4", "h5",  "h6", "hr", "dd", "dt", "dl", "table", "blockquote", "pre", "section", "article"};
  return std::find(std::begin(kBreaking), std::end(kBreaking), name) != std::end(kBreaking);
}

bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of "</name ...>" from `from`, any case; the end of the text when none.
std::size_t EndOfElement(std::string_view html, std::size_t from, std::string_view name) {
  // One character more than the name is compared, so that "</styles>" does not end a <style>:
  // LowerName then gives "styles", which differs.
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    if (LowerName(html.substr(at + 2, name.size() + 1)) == name) {
      const std::size_t close = html.find('>', at);
      // An end tag that lacks its ">" swallows the rest of the text, just as an element without an
      // end tag does.
      return close == std::string_view::npos ? html.size() : close + 1;
    }
  }
  return html.size();
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of "#123" or "#x7B", nothing when it names none.
std::optional<char32_t> NumericEntity(std::string_view body) {
  // The caller has checked that the body begins with "#", which is dropped here.
  body.remove_prefix(1);
  int base = 10;
  if (!body.empty() && (body.front() == 'x' || body.front() == 'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : body) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    // Tested after each digit, so the value is at most 0x10FFFF before the next multiplication and
    // cannot overflow 32 bits, however many digits follow.
    if (value > 0x10FFFF) return std::nullopt;
  }
  // Surrogates are halves of UTF-16 pairs and no characters of their own; UTF-8 has no valid form
  // for them.
  if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::optional<char32_t> Entity(std::string_view body) {
  if (!body.empty() && body.front() == '#') return NumericEntity(body);
  return NamedEntity(body);
}

}  // namespace

std::string PlainTextFromHtml(std::string_view html) {
  std::string text;
  text.reserve(html.size());
  // HTML shows a run of blanks and line breaks as one blank.
  const auto blank = [&text] {
    // The test for empty text drops blanks at the start; the test of the last character joins
    // runs, also across tags: "a <br> b" gives "a b".
    if (!text.empty() && text.back() != ' ') text.push_back(' ');
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<' && i + 1 < html.size() &&
        (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!')) {
      // Without a ">" the "<" is no tag: control falls to the end of the loop body, which copies
      // it as text.
      const std::size_t close = html.find('>', i + 1);
      if (close != std::string_view::npos) {
        const bool closing = html[i + 1] == '/';
        const std::string name = LowerName(html.substr(i + (closing ? 2 : 1), close - i));
        if (SeparatesWords(name)) blank();
        i = close + 1;
        // What a style sheet or a script holds is never shown.
        if (!closing && (name == "style" || name == "script")) i = EndOfElement(html, i, name);
        continue;
      }
    } else if (c == '&') {
      const std::size_t semicolon = html.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= kLongestEntity) {
        // An unknown name or a bad number falls through, so the "&" is copied and the walk goes on
        // with the character after it.
        if (const auto character = Entity(html.substr(i + 1, semicolon - i - 1))) {
          if (*character == kNoBreakSpace) {
            blank();
          } else {
            AppendUtf8(text, *character);
          }
          i = semicolon + 1;
          continue;
        }
      }
    } else if (c == '\xC2' && i + 1 < html.size() && html[i + 1] == '\xA0') {
      blank();
      i += 2;
      continue;
    } else if (IsHtmlBlank(c)) {
      blank();
      ++i;
      continue;
    }
    text.push_back(c);
    ++i;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string_view FirstHtmlEntity(std::string_view text) {
  // The search resumes right after the failed "&", not after its semicolon: in "AT&T &eacute;" the
  // first "&" reaches the same ";" but names nothing, and the second one is found.
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const std::size_t semicolon = text.find(';', at + 1);
    if (semicolon == std::string_view::npos) break;
    if (semicolon - at <= kLongestEntity && Entity(text.substr(at + 1, semicolon - at - 1))) {
      return text.substr(at, semicolon - at + 1);
    }
  }
  return {};
}

std::string_view FirstHtmlTag(std::string_view text) {
  constexpr std::string_view kInline[] = {"b",    "i",  "u",   "em",  "strong", "span", "font",
                                          "img",  "a",  "sub", "sup", "small",  "big",  "s",
                                          "mark", "br", "div", "p",   "li",     "ul",   "ol"};
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) break;
    std::string_view inside = text.substr(at + 1, close - at - 1);
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    const std::string name = LowerName(inside);
    if (name.empty()) continue;
    // The name must end where the tag's name ends: "<p.5>" reads as "p" followed by "." and is
    // passed over. When the name fills the whole tag, ">" stands in for the character after it.
    const char after = inside.size() > name.size() ? inside[name.size()] : '>';
    if (after != '>' && after != '/' && !IsHtmlBlank(after)) continue;
    if (SeparatesWords(name) ||
        std::find(std::begin(kInline), std::end(kInline), name) != std::end(kInline)) {
      return text.substr(at, close - at + 1);
    }
  }
  return {};
}

std::string WithoutSoundTags(std::string_view text) {
  constexpr std::string_view kSound = "[sound:";
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // Each removal leaves nothing in its place, so "a[sound:x.mp3]b" gives "ab". A tag without "]"
  // stops the loop, and the text from there on is kept.
  for (std::size_t at = text.find(kSound); at != std::string_view::npos; at = text.find(kSound, from)) {
    const std::size_t close = text.find(']', at);
    if (close == std::string_view::npos) break;
    out.append(text.substr(from, at - from));
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace travo
