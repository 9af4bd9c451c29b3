#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace travo {

// The flash-card programs travo export writes for with --for.
enum class Peer { kKWordQuiz, kMnemosyne, kAnki, kQuizlet };

// The program `name` stands for (kwordquiz, mnemosyne, anki, quizlet).
std::optional<Peer> PeerNamed(std::string_view name);

inline constexpr std::string_view kPeerNames = "kwordquiz, mnemosyne, anki or quizlet";

// The pairs (a main word and its alternate, an empty main word for a further
// alternate) as the program reads them without a card it would not want: a
// word's further alternates joined to its first, no header lines where the
// program would take them for cards. KWordQuiz gets KVTML, Anki a
// tab-separated file with its header lines, Mnemosyne and Quizlet plain
// tab-separated lines.
std::string ExportForPeer(const std::vector<std::pair<std::string, std::string>>& pairs, Peer peer,
                          std::string_view title);

}  // namespace travo
