#include "exchange/peer_export.h"

#include "exchange/delimited_text_writer.h"
#include "exchange/kvtml_writer.h"

namespace travo {

std::optional<Peer> PeerNamed(std::string_view name) {
  if (name == "kwordquiz") return Peer::kKWordQuiz;
  if (name == "mnemosyne") return Peer::kMnemosyne;
  if (name == "anki") return Peer::kAnki;
  if (name == "quizlet") return Peer::kQuizlet;
  return std::nullopt;
}

std::string ExportForPeer(const std::vector<std::pair<std::string, std::string>>& pairs, Peer peer,
                          std::string_view title) {
  // Mnemosyne shows a <br> as a line break; the others read ", " as it stands.
  const std::string_view join = peer == Peer::kMnemosyne ? "<br>" : ", ";
  std::vector<std::pair<std::string, std::string>> cards;
  for (const auto& [main, alternate] : pairs) {
    if (main.empty() && !cards.empty()) {
      std::string& back = cards.back().second;
      back += (back.empty() ? "" : std::string(join)) + alternate;
    } else {
      cards.emplace_back(main, alternate);
    }
  }
  if (peer == Peer::kKWordQuiz) return KvtmlFromPairs(cards, title);
  std::string out = peer == Peer::kAnki ? "#separator:tab\n#html:false\n" : "";
  for (const auto& [main, alternate] : cards) {
    if (peer == Peer::kAnki) {
      AppendDelimitedLine(out, {main, alternate}, '\t');
    } else {
      // A list entry holds no tab or line end: nothing to quote.
      out += main + "\t" + alternate + "\n";
    }
  }
  return out;
}

}  // namespace travo
