#pragma once

#ifdef TRAVO_HAVE_LIBZIP
#include <zip.h>

#include "exchange/shared_library.h"

namespace travo {

// libzip, loaded when the first archive is opened: its libraries (OpenSSL's
// among them) would otherwise add a millisecond to every start.
class ZipLibrary {
 public:
  ZipLibrary();

  // Empty, or why libzip cannot be used.
  const std::string& Failure() const { return library_.Failure(); }

  decltype(&zip_error_init) errorInit = nullptr;
  decltype(&zip_error_fini) errorFini = nullptr;
  decltype(&zip_error_strerror) errorText = nullptr;
  decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
  decltype(&zip_source_free) sourceFree = nullptr;
  decltype(&zip_open_from_source) openFromSource = nullptr;
  decltype(&zip_discard) discard = nullptr;
  decltype(&zip_name_locate) nameLocate = nullptr;
  decltype(&zip_stat_init) statInit = nullptr;
  decltype(&zip_stat) stat = nullptr;
  decltype(&zip_fopen) fopen = nullptr;
  decltype(&zip_fread) fread = nullptr;
  decltype(&zip_fclose) fclose = nullptr;
  decltype(&zip_strerror) archiveText = nullptr;
  decltype(&zip_file_strerror) fileText = nullptr;

 private:
  SharedLibrary library_;
};

}  // namespace travo
#endif
