#include "screen/date_screen.h"

#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "screen/menu_screen.h"

namespace travo {

namespace {

// Clocks before this year are those of a machine that lost its date.
constexpr int kFirstPlausibleYear = 1987;

void DrawDateScreen(System& sys) {
  DrawTitleScreen(sys, "\xB0\xB1\xB2 Q u a r t o - M e m o r i a \xB2\xB1\xB0", WindowSlot::kMainMenu);
  DrawClockPanel(sys);
  WriteCentred(sys, sys.state.noticeLine, 23, sys.colours.infoColour[WindowSlot::kMainMenu]);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, 3, std::string(76, ' '));
}

int TwoCharacterField(std::string_view answer, std::size_t start) {
  return static_cast<int>(RoundHalfEven(ReadNumber(answer.substr(start, 2))));
}

}  // namespace

bool CheckDateAnswer(std::string_view answer, int& month, int& day, int& year) {
  if (answer.size() != 8) return false;
  month = TwoCharacterField(answer, 0);
  day = TwoCharacterField(answer, 3);
  int shortYear = TwoCharacterField(answer, 6);
  if (month < 1 || month > 12 || day < 1 || day > 31 || shortYear < 0 || shortYear > 99) return false;
  year = shortYear >= 87 ? 1900 + shortYear : 2000 + shortYear;
  return true;
}

void DateEntry(System& sys) {
  DrawDateScreen(sys);
  while (sys.clock.Now().year < kFirstPlausibleYear) {
    std::string answer;
    ExitKey exitKey = ExitKey::kEnter;
    AskQuestion(sys, answer, "Enter todays date MM/DD/YY :", 8, EditMode::kCapitals, exitKey);
    int month = 0;
    int day = 0;
    int year = 0;
    if (CheckDateAnswer(answer, month, day, year) && sys.clock.SetProgramDate(year, month, day)) return;
    sys.speaker.Beep();
    ShowNotice(sys, "PLEASE ENTER DATE IN MM/DD/YY FORMAT", 2);
  }
}

}  // namespace travo
