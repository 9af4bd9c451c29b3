#pragma once

#include <string>
#include <string_view>

namespace travo {

// A library loaded by its soname when a file first needs it rather than at
// every start. Kept in memory once loaded: a second file costs no loading,
// and a library that loads others (libzip, OpenSSL) is not made to unload.
class SharedLibrary {
 public:
  // A null `soname`: the library is linked in, and the program's own
  // symbols hold its calls.
  explicit SharedLibrary(const char* soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Empty, or why the library cannot be used, in one line that names the
  // package holding it.
  const std::string& Failure() const { return failure_; }

  // Sets `call` to the library's `name`; one it lacks makes Failure() say so.
  template <typename Call>
  void Find(const char* name, Call& call) {
    call = reinterpret_cast<Call>(Symbol(name));
  }

 private:
  void* Symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The Debian package that holds `soname` by the policy's naming
// ("libexpat.so.1" is in libexpat1, "libsqlite3.so.0" in libsqlite3-0);
// empty for a name of another form.
std::string PackageOfSoname(std::string_view soname);

}  // namespace travo
