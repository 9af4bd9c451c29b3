/*
 * Loads a library at run time, looks up its functions by name and keeps the first failure as a
 * sentence for the user. Outside a web page the constructor sets either handle_ or failure_, and
 * Symbol looks names up through handle_. A caller can make many lookups in a row and ask Failure()
 * once at the end. In a web page nothing is loaded and handle_ stays null.
 */
#include "exchange/shared_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace travo {

std::string PackageOfSoname(std::string_view soname) {
  const std::size_t cut = soname.find(".so.");
  // A cut at 3 is a name such as "lib.so.1", with nothing between "lib" and the suffix.
  if (soname.substr(0, 3) != "lib" || cut == std::string_view::npos || cut == 3) return {};
  const std::string_view name = soname.substr(0, cut);
  const std::string_view version = soname.substr(cut + 4);
  if (version.empty() || version.find_first_not_of("0123456789.") != std::string_view::npos) return {};
  // Without the hyphen "libsqlite3.so.0" would give "libsqlite30", the name and version run
  // together.
  const bool endsInDigit = name.back() >= '0' && name.back() <= '9';
  return std::string(name) + (endsInDigit ? "-" : "") + std::string(version);
}

#ifdef __EMSCRIPTEN__

// WebAssembly loads no libraries: what the page reads with is linked in (a
// null soname), and its tables are bound to the calls themselves.
SharedLibrary::SharedLibrary(const char* soname) : soname_(soname != nullptr ? soname : "") {
  if (soname != nullptr) failure_ = "travo cannot load " + soname_ + " in a web page";
}

SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::Symbol(const char* name) {
  if (failure_.empty()) failure_ = "travo cannot look up " + std::string(name) + " in a web page";
  return handle_;
}

#else

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname != nullptr ? soname : "") {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call. A null soname opens
  // the program itself.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ != nullptr) return;
  const char* why = ::dlerror();
  const std::string package = PackageOfSoname(soname_);
  failure_ = "travo cannot load " + soname_ + " (" + (why != nullptr ? why : "no reason given") + ")" +
             (package.empty() ? "" : ": install the package " + package);
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* found = ::dlsym(handle_, name);
  // Only the first missing name is reported; later lookups leave the message alone.
  if (found == nullptr && failure_.empty()) {
    const std::string package = PackageOfSoname(soname_);
    failure_ = "travo cannot use " + (soname_.empty() ? std::string("its libraries") : soname_) +
               ", which lacks " + name + (package.empty() ? "" : ": install the package " + package);
  }
  return found;
}

#endif

}  // namespace travo
