#pragma once

#ifdef TRAVO_HAVE_EXPAT
#include <expat.h>

#include "exchange/shared_library.h"

namespace travo {

// libexpat, loaded when the first XML file (KVTML, Mnemosyne's cards) is read.
class ExpatLibrary {
 public:
  ExpatLibrary();

  // Empty, or why libexpat cannot be used.
  const std::string& Failure() const { return library_.Failure(); }

  decltype(&XML_ParserCreate) parserCreate = nullptr;
  decltype(&XML_ParserFree) parserFree = nullptr;
  decltype(&XML_SetUserData) setUserData = nullptr;
  decltype(&XML_SetElementHandler) setElementHandler = nullptr;
  decltype(&XML_SetCharacterDataHandler) setCharacterDataHandler = nullptr;
  decltype(&XML_SetEntityDeclHandler) setEntityDeclHandler = nullptr;
  decltype(&XML_Parse) parse = nullptr;
  decltype(&XML_StopParser) stopParser = nullptr;
  decltype(&XML_GetCurrentLineNumber) currentLine = nullptr;
  decltype(&XML_GetErrorCode) errorCode = nullptr;
  decltype(&XML_ErrorString) errorText = nullptr;

 private:
  SharedLibrary library_;
};

}  // namespace travo
#endif
