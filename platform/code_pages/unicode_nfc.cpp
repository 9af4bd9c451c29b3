#include "platform/code_pages/unicode_nfc.h"

#include "platform/ascii_case.h"
#include "platform/code_pages/cp437.h"

#ifndef __EMSCRIPTEN__
#include <cstdlib>
#include <memory>
#include <utf8proc.h>
#endif

namespace travo {

#ifdef __EMSCRIPTEN__

std::string ComposeNfc(std::string_view utf8) { return std::string(utf8); }
bool IsCombiningMark(char32_t) { return false; }
// The browser build's C library knows every letter whatever the locale.
bool IsLetter(char32_t codePoint) { return iswalpha(static_cast<wint_t>(codePoint)) != 0; }
bool IsCapital(char32_t codePoint) { return iswupper(static_cast<wint_t>(codePoint)) != 0; }
char32_t ComposePair(char32_t, char32_t) { return 0; }

#else

namespace {

struct FreeWithC {
  void operator()(utf8proc_uint8_t* text) const { std::free(text); }
};

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string ComposeNfc(std::string_view utf8) {
  // ASCII is already composed: most keys and most words never reach utf8proc.
  if (IsAscii(utf8)) return std::string(utf8);
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
      &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, FreeWithC> owner(composed);
  if (length < 0 || composed == nullptr) return std::string(utf8);
  return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

bool IsLetter(char32_t codePoint) {
  if (codePoint > 0x10FFFF) return false;
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsCapital(char32_t codePoint) {
  if (codePoint > 0x10FFFF) return false;
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

bool IsCombiningMark(char32_t codePoint) {
  if (codePoint > 0x10FFFF) return false;
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

char32_t ComposePair(char32_t base, char32_t mark) {
  std::string pair;
  AppendUtf8(pair, base);
  AppendUtf8(pair, mark);
  const std::string composed = ComposeNfc(pair);
  const Utf8Step step = DecodeUtf8(composed);
  if (step.kind != Utf8Step::Kind::kCharacter || step.length != composed.size()) return 0;
  return step.codePoint;
}

#endif

}  // namespace travo
