#include "platform/window/input_locale.h"

#include <langinfo.h>
#include <stdlib.h>

#include <clocale>
#include <cstring>

namespace travo {

Utf8InputLocale::Utf8InputLocale() {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  const bool utf8 =
      std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!utf8) {
    for (const char* name : {"C.UTF-8", "en_US.UTF-8"}) {
      if (std::setlocale(LC_CTYPE, name) != nullptr) {
        named_ = name;
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, before.c_str());
  if (!named_) return;
  if (const char* lcAll = std::getenv("LC_ALL")) savedLcAll_ = lcAll;
  ::setenv("LC_ALL", named_->c_str(), 1);
}

Utf8InputLocale::~Utf8InputLocale() {
  if (!named_) return;
  if (savedLcAll_) {
    ::setenv("LC_ALL", savedLcAll_->c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace travo
