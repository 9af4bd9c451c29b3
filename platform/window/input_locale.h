#pragma once

#include <optional>
#include <string>

namespace travo {

// Xlib's input method reads the dead keys and the composed letters of the
// locale the environment names at the moment SDL opens it; under LANG=C or a
// locale that is not installed there are none. For as long as it lives, this
// names a UTF-8 locale in LC_ALL where the environment's is not one, as the
// terminal moves itself to UTF-8; the program's own locale is not touched.
class Utf8InputLocale {
 public:
  Utf8InputLocale();
  ~Utf8InputLocale();
  Utf8InputLocale(const Utf8InputLocale&) = delete;
  Utf8InputLocale& operator=(const Utf8InputLocale&) = delete;

  // The locale named for the time being; nothing when the environment's is kept.
  const std::optional<std::string>& Named() const { return named_; }

 private:
  std::optional<std::string> named_;
  std::optional<std::string> savedLcAll_;
};

}  // namespace travo
