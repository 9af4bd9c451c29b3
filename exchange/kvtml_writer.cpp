/*
 * Builds a KVTML 2.0 document in one string, from a fixed head through one numbered entry for each
 * pair to the closing tags. The title and the words go through AppendEscaped, while the fixed
 * parts are written as they stand. Translation ids 0 and 1 in the entries refer to the two
 * identifiers in the head, so the two places must change together.
 */
#include "exchange/kvtml_writer.h"

namespace travo {

namespace {

// Bytes other than the four markup characters are copied unchanged, so the text must already be
// the UTF-8 that the XML declaration promises.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
}

void AppendTranslation(std::string& out, int id, std::string_view text) {
  out += "      <translation id=\"" + std::to_string(id) + "\">\n        <text>";
  AppendEscaped(out, text);
  out += "</text>\n      </translation>\n";
}

}  // namespace

std::string KvtmlFromPairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                           std::string_view title) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
      "<kvtml version=\"2.0\">\n"
      "  <information>\n"
      "    <generator>" +
      std::string(kKvtmlGenerator) + "</generator>\n    <title>";
  AppendEscaped(out, title);
  out +=
      "</title>\n"
      "  </information>\n"
      "  <identifiers>\n"
      "    <identifier id=\"0\">\n      <name>Word</name>\n      <locale>en</locale>\n    </identifier>\n"
      "    <identifier id=\"1\">\n      <name>Alternate</name>\n      <locale>en</locale>\n    "
      "</identifier>\n"
      "  </identifiers>\n"
      "  <entries>\n";
  int id = 0;
  for (const auto& [main, alternate] : pairs) {
    out += "    <entry id=\"" + std::to_string(id++) + "\">\n";
    AppendTranslation(out, 0, main);
    // Written even when the alternate is empty, so that each entry has both translations.
    AppendTranslation(out, 1, alternate);
    out += "    </entry>\n";
  }
  out += "  </entries>\n</kvtml>\n";
  return out;
}

}  // namespace travo
