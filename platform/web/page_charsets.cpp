#include "platform/web/page_charsets.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/code_pages/cp437.h"

namespace travo {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::size_t Fail(int error) {
  errno = error;
  return static_cast<std::size_t>(-1);
}

}  // namespace

std::optional<int> PageCharsetNumber(std::string_view name) {
  if (SameName(name, "UTF-8") || SameName(name, "UTF8")) return 0;
  if (name.size() < 3 || name.size() > 6 || !SameName(name.substr(0, 2), "CP")) return std::nullopt;
  int number = 0;
  for (const char c : name.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::size_t PageCharsetToUtf8(const PageCodePage* page, char** in, std::size_t* inLeft, char** out,
                              std::size_t* outLeft) {
  // No input: the converters keep no state to reset.
  if (in == nullptr || *in == nullptr) return 0;
  std::string character;
  while (*inLeft > 0) {
    std::size_t used = 1;
    character.clear();
    if (page != nullptr) {
      const char32_t codePoint = page->unicode[static_cast<unsigned char>(**in)];
      if (codePoint == kNoCharacter) return Fail(EILSEQ);
      AppendUtf8(character, codePoint);
    } else {
      const Utf8Step step = DecodeUtf8(std::string_view(*in, *inLeft));
      if (step.kind == Utf8Step::Kind::kIncomplete) return Fail(EINVAL);
      if (step.kind == Utf8Step::Kind::kInvalid) return Fail(EILSEQ);
      used = step.length;
      character.assign(*in, used);
    }
    if (character.size() > *outLeft) return Fail(E2BIG);
    std::memcpy(*out, character.data(), character.size());
    *out += character.size();
    *outLeft -= character.size();
    *in += used;
    *inLeft -= used;
  }
  return 0;
}

}  // namespace travo
