/*
 * Binds the libzip functions for reading an archive held in memory to typed pointers, all in the
 * constructor; a caller asks Failure() before calling through them.
 */
#include "exchange/zip_library.h"

#ifdef TRAVO_HAVE_LIBZIP

#ifndef TRAVO_LIBZIP_SONAME
#define TRAVO_LIBZIP_SONAME nullptr
#endif

namespace travo {

ZipLibrary::ZipLibrary() : library_(TRAVO_LIBZIP_SONAME) {
  // The compiler cannot check the string against the member's type, so the two must name the same
  // function.
  library_.Find("zip_error_init", errorInit);
  library_.Find("zip_error_fini", errorFini);
  library_.Find("zip_error_strerror", errorText);
  library_.Find("zip_source_buffer_create", sourceBufferCreate);
  library_.Find("zip_source_free", sourceFree);
  library_.Find("zip_open_from_source", openFromSource);
  library_.Find("zip_discard", discard);
  library_.Find("zip_name_locate", nameLocate);
  library_.Find("zip_stat_init", statInit);
  library_.Find("zip_stat", stat);
  library_.Find("zip_fopen", fopen);
  library_.Find("zip_fread", fread);
  library_.Find("zip_fclose", fclose);
  library_.Find("zip_strerror", archiveText);
  library_.Find("zip_file_strerror", fileText);
}

}  // namespace travo
#endif
