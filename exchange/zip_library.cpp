#include "exchange/zip_library.h"

#ifdef TRAVO_HAVE_LIBZIP
#include <dlfcn.h>

#ifndef TRAVO_LIBZIP_SONAME
// Linked in: the program's own symbols hold it.
#define TRAVO_LIBZIP_SONAME nullptr
#endif

namespace travo {
namespace {

template <typename Call>
bool Find(void* handle, const char* name, Call& call) {
  call = reinterpret_cast<Call>(::dlsym(handle, name));
  return call != nullptr;
}

}  // namespace

ZipLibrary::ZipLibrary() {
  // Kept in memory when closed: OpenSSL, which it loads, is not made to be unloaded.
  handle_ = ::dlopen(TRAVO_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    failure_ = why != nullptr ? why : "libzip cannot be loaded";
    return;
  }
  const bool found =
      Find(handle_, "zip_error_init", errorInit) && Find(handle_, "zip_error_fini", errorFini) &&
      Find(handle_, "zip_error_strerror", errorText) &&
      Find(handle_, "zip_source_buffer_create", sourceBufferCreate) &&
      Find(handle_, "zip_source_free", sourceFree) && Find(handle_, "zip_open_from_source", openFromSource) &&
      Find(handle_, "zip_discard", discard) && Find(handle_, "zip_name_locate", nameLocate) &&
      Find(handle_, "zip_stat_init", statInit) && Find(handle_, "zip_stat", stat) &&
      Find(handle_, "zip_fopen", fopen) && Find(handle_, "zip_fread", fread) &&
      Find(handle_, "zip_fclose", fclose) && Find(handle_, "zip_strerror", archiveText) &&
      Find(handle_, "zip_file_strerror", fileText);
  if (!found) failure_ = "its libzip lacks a call travo needs";
}

ZipLibrary::~ZipLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

}  // namespace travo
#endif
