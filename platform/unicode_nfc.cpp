#include "platform/unicode_nfc.h"

#ifndef __EMSCRIPTEN__
#include <cstdlib>
#include <memory>
#include <utf8proc.h>
#endif

namespace travo {

#ifdef __EMSCRIPTEN__

std::string ComposeNfc(std::string_view utf8) { return std::string(utf8); }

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

#endif

}  // namespace travo
