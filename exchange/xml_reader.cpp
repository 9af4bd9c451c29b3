/*
 * Runs a whole XML text through libexpat and passes its elements and text to an XmlHandler.
 * ReadXml creates the parser, registers the callbacks and feeds it the bytes; during each parse
 * call expat calls back, and the callbacks find the handler through the Parse record set as user
 * data. The handler receives parts before the end of the file has been checked, so what it
 * gathered is complete only when ReadXml returns an empty text.
 */
#include "exchange/xml_reader.h"

#include <climits>
#include <memory>

#include "exchange/missing_library.h"

#ifdef TRAVO_HAVE_EXPAT
#include "exchange/expat_library.h"
#endif

namespace travo {

std::string_view XmlAttributes::Value(std::string_view name) const {
  // Expat's array holds names and values in turn and ends with a null name, hence the step of 2.
  for (const char** pair = pairs_; pair != nullptr && pair[0] != nullptr; pair += 2) {
    if (name == pair[0]) return pair[1];
  }
  return {};
}

#ifdef TRAVO_HAVE_EXPAT

namespace {

struct Parse {
  const ExpatLibrary* expat = nullptr;
  XML_Parser parser = nullptr;
  XmlHandler* handler = nullptr;
  bool entityDeclared = false;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* parse = static_cast<Parse*>(data);
  parse->handler->Start(name, XmlAttributes(attributes),
                        static_cast<int>(parse->expat->currentLine(parse->parser)));
}

void OnEnd(void* data, const XML_Char* name) { static_cast<Parse*>(data)->handler->End(name); }

// Expat may hand over one run of text in several calls, so a handler must join the pieces. The
// text has no closing null, only its length.
void OnText(void* data, const XML_Char* text, int length) {
  static_cast<Parse*>(data)->handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
              const XML_Char*, const XML_Char*) {
  auto* parse = static_cast<Parse*>(data);
  // The flag tells this stop from a real syntax error, as both make parse fail. XML_FALSE means
  // that parsing cannot be resumed.
  parse->entityDeclared = true;
  parse->expat->stopParser(parse->parser, XML_FALSE);
}

}  // namespace

bool CanReadXml() { return true; }

std::string ReadXml(std::string_view bytes, XmlHandler& handler) {
  const ExpatLibrary expat;
  if (!expat.Failure().empty()) return "is XML, and " + expat.Failure();
  const auto parserFree = [&expat](XML_Parser open) { expat.parserFree(open); };
  // Declared after expat, so it is destroyed first, while the deleter can still call into the
  // library.
  const std::unique_ptr<XML_ParserStruct, decltype(parserFree)> parser(expat.parserCreate(nullptr),
                                                                       parserFree);
  if (!parser) return "cannot be read: no memory for the XML parser";
  Parse parse{&expat, parser.get(), &handler, false};
  expat.setUserData(parser.get(), &parse);
  expat.setElementHandler(parser.get(), OnStart, OnEnd);
  expat.setCharacterDataHandler(parser.get(), OnText);
  expat.setEntityDeclHandler(parser.get(), OnEntity);
  // Whole, in pieces that fit the parser's int lengths.
  constexpr std::size_t kPiece = 1 << 20;
  std::size_t at = 0;
  XML_Status status = XML_STATUS_OK;
  // The body runs once even for empty input, so expat sees a final piece and reports the missing
  // root element. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with only the last marked final.
  do {
    const std::size_t length = std::min(kPiece, bytes.size() - at);
    const bool last = at + length == bytes.size();
    status =
        expat.parse(parser.get(), bytes.data() + at, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
    at += length;
  } while (status == XML_STATUS_OK && at < bytes.size());
  // Tested before status, which would otherwise report the stop as bad XML.
  if (parse.entityDeclared) return "declares XML entities of its own, which a vocabulary file never needs";
  if (status != XML_STATUS_OK) {
    return "is not well-formed XML (line " + std::to_string(expat.currentLine(parser.get())) + ": " +
           expat.errorText(expat.errorCode(parser.get())) + ")";
  }
  return {};
}

#else

bool CanReadXml() { return false; }

std::string ReadXml(std::string_view, XmlHandler&) { return MissingLibrary("XML", "libexpat"); }

#endif

}  // namespace travo
