#include "exchange/zstd_library.h"

#ifdef TRAVO_HAVE_LIBZSTD

#ifndef TRAVO_LIBZSTD_SONAME
#define TRAVO_LIBZSTD_SONAME nullptr
#endif

namespace travo {

ZstdLibrary::ZstdLibrary() : library_(TRAVO_LIBZSTD_SONAME) {
  library_.Find("ZSTD_getFrameContentSize", frameContentSize);
  library_.Find("ZSTD_decompress", decompress);
  library_.Find("ZSTD_isError", isError);
  library_.Find("ZSTD_getErrorName", errorName);
  library_.Find("ZSTD_createDStream", createStream);
  library_.Find("ZSTD_freeDStream", freeStream);
  library_.Find("ZSTD_initDStream", initStream);
  library_.Find("ZSTD_DStreamOutSize", streamOutSize);
  library_.Find("ZSTD_decompressStream", decompressStream);
}

}  // namespace travo
#endif
