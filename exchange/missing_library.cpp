/*
 * Words a predicate, from "is" on, with advice that the compile target picks: the web page or a
 * native build.
 */
#include "exchange/missing_library.h"

namespace travo {

std::string MissingLibrary(std::string_view kind, std::string_view library) {
#ifdef __EMSCRIPTEN__
  // Only the native text names the library; the cast prevents an unused-parameter warning.
  static_cast<void>(library);
  return "is " + std::string(kind) +
         ", which this page does not read yet; travo import on a computer reads it";
#else
  return "is " + std::string(kind) + ", and this travo was built without " + std::string(library) +
         ", which reads it (sh scripts/deps.sh installs it; then build again)";
#endif
}

}  // namespace travo
