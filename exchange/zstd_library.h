#pragma once

#ifdef TRAVO_HAVE_LIBZSTD
#include <zstd.h>

#include "exchange/shared_library.h"

namespace travo {

// libzstd, loaded when the first collection.anki21b is unpacked (linked into
// the page's reader of Anki packages).
class ZstdLibrary {
 public:
  ZstdLibrary();

  // Empty, or why libzstd cannot be used.
  const std::string& Failure() const { return library_.Failure(); }

  decltype(&ZSTD_getFrameContentSize) frameContentSize = nullptr;
  decltype(&ZSTD_decompress) decompress = nullptr;
  decltype(&ZSTD_isError) isError = nullptr;
  decltype(&ZSTD_getErrorName) errorName = nullptr;
  decltype(&ZSTD_createDStream) createStream = nullptr;
  decltype(&ZSTD_freeDStream) freeStream = nullptr;
  decltype(&ZSTD_initDStream) initStream = nullptr;
  decltype(&ZSTD_DStreamOutSize) streamOutSize = nullptr;
  decltype(&ZSTD_decompressStream) decompressStream = nullptr;

 private:
  SharedLibrary library_;
};

}  // namespace travo
#endif
