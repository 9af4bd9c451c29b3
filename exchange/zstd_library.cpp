/*
 * Fills one set of zstd decompression pointers in either of two ways: with the addresses of
 * linked-in functions under Emscripten, by name from a shared library elsewhere. Callers use the
 * pointers alike in both builds.
 */
#include "exchange/zstd_library.h"

#ifdef TRAVO_HAVE_LIBZSTD

#ifndef TRAVO_LIBZSTD_SONAME
#define TRAVO_LIBZSTD_SONAME nullptr
#endif

namespace travo {

#ifdef __EMSCRIPTEN__

// The page's module links zstd's decompressor in and has no loader.
ZstdLibrary::ZstdLibrary()
    : frameContentSize(&ZSTD_getFrameContentSize),
      decompress(&ZSTD_decompress),
      isError(&ZSTD_isError),
      errorName(&ZSTD_getErrorName),
      createStream(&ZSTD_createDStream),
      freeStream(&ZSTD_freeDStream),
      initStream(&ZSTD_initDStream),
      streamOutSize(&ZSTD_DStreamOutSize),
      decompressStream(&ZSTD_decompressStream),
      library_(nullptr) {}

#else

ZstdLibrary::ZstdLibrary() : library_(TRAVO_LIBZSTD_SONAME) {
  library_.Find("ZSTD_getFrameContentSize", frameContentSize);
  library_.Find("ZSTD_decompress", decompress);
  // zstd returns sizes and errors in the same size_t, so a result counts as a length only once
  // isError has ruled an error out.
  library_.Find("ZSTD_isError", isError);
  library_.Find("ZSTD_getErrorName", errorName);
  library_.Find("ZSTD_createDStream", createStream);
  library_.Find("ZSTD_freeDStream", freeStream);
  library_.Find("ZSTD_initDStream", initStream);
  library_.Find("ZSTD_DStreamOutSize", streamOutSize);
  library_.Find("ZSTD_decompressStream", decompressStream);
}

#endif

}  // namespace travo
#endif
