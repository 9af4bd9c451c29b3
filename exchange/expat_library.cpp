/*
 * Looks up Expat's functions by name through library_ and keeps them in members, for builds with
 * TRAVO_HAVE_EXPAT. The library's name comes from the build.
 */
#include "exchange/expat_library.h"

#ifdef TRAVO_HAVE_EXPAT

#ifndef TRAVO_EXPAT_SONAME
// Without a name from the build, library_ is given a null pointer.
#define TRAVO_EXPAT_SONAME nullptr
#endif

namespace travo {

ExpatLibrary::ExpatLibrary() : library_(TRAVO_EXPAT_SONAME) {
  library_.Find("XML_ParserCreate", parserCreate);
  library_.Find("XML_ParserFree", parserFree);
  library_.Find("XML_SetUserData", setUserData);
  library_.Find("XML_SetElementHandler", setElementHandler);
  library_.Find("XML_SetCharacterDataHandler", setCharacterDataHandler);
  library_.Find("XML_SetEntityDeclHandler", setEntityDeclHandler);
  library_.Find("XML_Parse", parse);
  library_.Find("XML_StopParser", stopParser);
  library_.Find("XML_GetCurrentLineNumber", currentLine);
  library_.Find("XML_GetErrorCode", errorCode);
  library_.Find("XML_ErrorString", errorText);
}

}  // namespace travo
#endif
