#pragma once

#include <string>
#include <string_view>

namespace travo {

struct System;

// The word of one drill entry and its alternate, as the drill compares them.
struct DrillWord {
  std::string main;
  std::string alternate;
  bool hasAlternate = false;
};

// Entry `pos` and the "^" entry after it, trailing blanks removed, letters in
// capitals unless answers keep their case.
DrillWord ReadDrillWord(const System& sys, int pos);
// An entry without a word is passed over without a flash or a prompt: empty,
// or beginning with a blank or a byte 0, as for Save List; no key types a
// byte 0, so such a word could never be answered.
bool IsPassedOver(const DrillWord& word);
// What the flash shows: the alternate when the options ask for it and there is one.
std::string ShownText(const DrillWord& word, bool flashAlternate);
// Judges a typed answer under the Correct Answer option (1 Either, 2 Main only, 3 Alt only).
bool IsRightAnswer(int correctAnswer, std::string_view answer, const DrillWord& word);
// "Enter word:", "Enter translation:" or "Enter the correct spelling:".
std::string AnswerPrompt(int attempt, int correctAnswer);

}  // namespace travo
