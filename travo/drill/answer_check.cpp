#include "travo/drill/answer_check.h"

#include "context/system.h"
#include "formats/trim.h"

namespace travo {

namespace {

constexpr int kMainOnly = 2;
constexpr int kAltOnly = 3;

std::string WithoutTrailingBlanks(std::string_view text) { return std::string(TrimTrailingBlanks(text)); }

}  // namespace

DrillWord ReadDrillWord(const System& sys, int pos) {
  DrillWord word;
  const WordPair pair = sys.words.Pair(pos);
  word.main = WithoutTrailingBlanks(pair.main);
  if (pair.alternate) {
    word.alternate = WithoutTrailingBlanks(pair.alternate->substr(1));
    // A bare "^" holds no translation; taken as one, it would accept an empty answer.
    word.hasAlternate = !word.alternate.empty();
  }
  if (!sys.state.answerLowercase) {
    word.main = sys.codePage.UpperCase(word.main);
    word.alternate = sys.codePage.UpperCase(word.alternate);
  }
  return word;
}

bool IsPassedOver(const DrillWord& word) {
  return word.main.empty() || word.main[0] == ' ' || word.main[0] == '\0';
}

std::string ShownText(const DrillWord& word, bool flashAlternate) {
  return flashAlternate && word.hasAlternate ? word.alternate : word.main;
}

bool IsRightAnswer(int correctAnswer, std::string_view answer, const DrillWord& word) {
  bool isMain = answer == word.main;
  bool isAlternate = word.hasAlternate && answer == word.alternate;
  switch (correctAnswer) {
    case kMainOnly: return isMain;
    case kAltOnly: return isAlternate;
    default: return isMain || isAlternate;
  }
}

std::string AnswerPrompt(int attempt, int correctAnswer) {
  if (attempt == 2) return "Enter the correct spelling:";
  return correctAnswer == kAltOnly ? "Enter translation:" : "Enter word:";
}

}  // namespace travo
