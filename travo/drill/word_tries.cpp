#include "travo/drill/word_tries.h"

#include <cstdint>
#include <string>

#include "context/system.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "travo/drill/answer_check.h"
#include "travo/drill/drill_clock.h"
#include "travo/drill/drill_pass.h"
#include "travo/drill/drill_range.h"
#include "travo/drill/drill_screen.h"

namespace travo {

namespace {

constexpr double kPauseBeforeFlash = 1;
constexpr int kWrongTone = 100;
constexpr int kMissedTone = 50;
constexpr double kToneTicks = 5;

void FlashWord(System& sys, const std::string& shown) {
  DrawFlashWindow(sys);
  WaitWithClock(sys, kPauseBeforeFlash);
  FlushKeys(sys);
  ShowFlashText(sys, shown);
  WaitWithClock(sys, static_cast<double>(sys.state.saved.flashSpeed) / 100);
  BlankFlashRow(sys);
}

}  // namespace

WordEnd DrillOneWord(System& sys, DrillRun& run, int pos, int& missed) {
  const ProgramState& state = sys.state;
  int attempt = 0;
  std::string answer;
  while (true) {
    DrillWord word = ReadDrillWord(sys, pos);
    if (IsPassedOver(word)) return WordEnd::kNext;
    FlashWord(sys, ShownText(word, state.flashAlternate));
    if (attempt == 1 || attempt == 2) ShowWrongAnswer(sys, attempt, answer);
    ExitKey exitKey = ExitKey::kEnter;
    const EditMode mode = state.answerLowercase ? EditMode::kAnyCase : EditMode::kCapitals;
    AskQuestion(sys, answer, AnswerPrompt(attempt, state.option(Option::kCorrectAnswer)), 16, mode, exitKey,
                /*inDrill=*/true);
    if (exitKey == ExitKey::kEsc) {
      sys.speaker.Beep();
      if (AskKey(sys, "Exit Drill (Y/N):").ascii == key::kYes) return WordEnd::kDrillEnded;
    }
    if (IsRightAnswer(state.option(Option::kCorrectAnswer), answer, word)) return WordEnd::kNext;
    sys.speaker.Tone(kWrongTone, kToneTicks);
    ++attempt;
    if (attempt < 2) continue;
    sys.speaker.Tone(kMissedTone, kToneTicks);
    if (attempt != 2) return WordEnd::kNext;
    ShowCorrectSpelling(sys, word);
    run.marks[static_cast<std::size_t>(pos - 1)] = mark::kMissed;
    ++missed;
    WriteMissedCount(sys, missed);
  }
}

}  // namespace travo
