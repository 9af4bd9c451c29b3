#include "travo/drill/drill_screen.h"

#include <algorithm>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "screen/prompt_rows.h"
#include "travo/drill/answer_check.h"
#include "travo/drill/drill_range.h"

namespace travo {

namespace {

constexpr WindowSlot kDrillSlot = WindowSlot::kDrillFrame;
constexpr WindowSlot kFlashSlot = WindowSlot::kFlashWindow;
constexpr WindowSlot kSpellingSlot = WindowSlot::kSpellingWindow;
constexpr int kFlashRowWidth = 18;

struct CounterBox {
  int top;
  WindowSlot slot;
};
// Clock, Drill, Left, Missed, Speed.
constexpr CounterBox kCounterBoxes[] = {{3, WindowSlot::kDrillBox1},
                                        {7, WindowSlot::kDrillBox2},
                                        {11, WindowSlot::kDrillBox3},
                                        {15, WindowSlot::kDrillBox4},
                                        {19, WindowSlot::kDrillBox5}};

void WriteCounter(System& sys, WindowSlot slot, int row, std::string_view text) {
  WriteAt(sys, sys.colours.dataColour[slot], row, 65, text);
}

}  // namespace

void DrawDrillFrame(System& sys) {
  DrawSlotFrame(sys, " Begin Drill ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear,
                kDrillSlot);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, 1, std::string(80, ' '));
}

void DrawCounterBoxes(System& sys) {
  const ColourScheme& c = sys.colours;
  for (const CounterBox& box : kCounterBoxes) {
    DrawWindow(sys, "", {.left = 63, .top = box.top, .right = 77, .bottom = box.top + 2}, Interior::kClear,
               c.boxColour[box.slot], c.titleColour[kDrillSlot], c.shadowColour[kDrillSlot], Shadow::kSolid);
  }
}

void WriteDrillSize(System& sys, int size) {
  WriteCounter(sys, WindowSlot::kDrillBox2, 8, "Drill " + NumberText(size) + " ");
}

void WriteWordsLeft(System& sys, int left) {
  WriteCounter(sys, WindowSlot::kDrillBox3, 12, "Left  " + NumberText(left) + " ");
}

void WriteMissedCount(System& sys, int missed) {
  WriteCounter(sys, WindowSlot::kDrillBox4, 16, "Missed" + NumberText(missed) + " ");
}

void WriteFlashSpeed(System& sys, int blanks) {
  // A speed from a hand-edited profile can have more digits than the box holds.
  constexpr std::size_t kInsideSpeedBox = 12;  // columns 65 to 76
  std::string text = "Speed " + NumberText(static_cast<double>(sys.state.saved.flashSpeed)) +
                     std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
  WriteCounter(sys, WindowSlot::kDrillBox5, 20, text.substr(0, kInsideSpeedBox));
}

void ClearAnswerAreas(System& sys) {
  for (int row = 17; row <= 21; ++row) ClearSpan(sys, row, 29, 62, kDrillSlot);
  for (int row = 3; row <= 7; ++row) ClearSpan(sys, row, 3, 23, kDrillSlot);
}

void DrawFlashWindow(System& sys) {
  OpenWindow(sys, "", {.left = 30, .top = 11, .right = 50, .bottom = 13}, Interior::kClear, kFlashSlot);
}

void ShowFlashText(System& sys, std::string_view shown) {
  BlankFlashRow(sys);
  WriteCentred(sys, shown, 12, sys.colours.infoColour[kFlashSlot]);
}

void BlankFlashRow(System& sys) {
  WriteAt(sys, sys.colours.infoColour[kFlashSlot], 12, 31, std::string(kFlashRowWidth, ' '));
}

void ShowWrongAnswer(System& sys, int attempt, std::string_view answer) {
  if (attempt == 1)
    OpenWindow(sys, " Your Spelling ", {.left = 3, .top = 3, .right = 21, .bottom = 6}, Interior::kClear,
               kSpellingSlot);
  WriteAt(sys, sys.colours.infoColour[kSpellingSlot], attempt == 1 ? 4 : 5, 5, answer.substr(0, 16));
}

void ShowCorrectSpelling(System& sys, const DrillWord& word) {
  ColourAttr colour = sys.colours.dataColour[kFlashSlot];
  OpenWindow(sys, " Correct Spelling ",
             {.left = 29, .top = 17, .right = 50, .bottom = word.hasAlternate ? 20 : 19}, Interior::kClear,
             kFlashSlot);
  if (word.hasAlternate) {
    WriteAt(sys, colour, 19, 30, "or");
    WriteCentred(sys, word.alternate, 19, colour);
  }
  WriteCentred(sys, word.main, 18, colour);
}

void ShowMissedList(System& sys, const std::string& marks) {
  OpenWindow(sys, " Words Missed ", {.left = 3, .top = 3, .right = 20, .bottom = 22}, Interior::kClear,
             kSpellingSlot);
  ColourAttr colour = sys.colours.dataColour[kSpellingSlot];
  auto asShown = [&](const std::string& entry) {
    return !sys.state.answerLowercase ? sys.codePage.UpperCase(entry) : entry;
  };
  int row = 5;
  // Past row 20 the list keeps writing on its two bottom rows.
  for (int pos = NextMissedEntry(marks, 0); pos != 0; pos = NextMissedEntry(marks, pos)) {
    const WordPair pair = sys.words.Pair(pos);
    WriteAt(sys, colour, row, 4, asShown(pair.main));
    if (pair.alternate) {
      ++row;
      WriteAt(sys, colour, row, 4, asShown(*pair.alternate));
    }
    ++row;
    if (row > 20) row = 20;
  }
}

}  // namespace travo
