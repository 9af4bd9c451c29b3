#include "travo/drill/drill_pass.h"

#include "context/system.h"
#include "screen/prompt_rows.h"
#include "travo/drill/drill_clock.h"
#include "travo/drill/drill_range.h"
#include "travo/drill/drill_screen.h"
#include "travo/drill/word_tries.h"

namespace travo {

PassResult RunPass(System& sys, DrillRun& run, int size) {
  PassResult result;
  int searchFrom = 0;
  int i = 1;
  for (; i <= size; ++i) {
    ClearAnswerAreas(sys);
    WriteDrillSize(sys, size);
    WriteWordsLeft(sys, size - i + 1);
    WriteMissedCount(sys, result.missed);
    WriteFlashSpeed(sys);
    int pos =
        run.missedPassSize == 0 ? PickFreshEntry(sys, run.marks) : NextMissedEntry(run.marks, searchFrom);
    if (pos == 0) break;
    searchFrom = pos;
    run.marks[static_cast<std::size_t>(pos - 1)] = mark::kDrilled;
    if (DrillOneWord(sys, run, pos, result.missed) == WordEnd::kDrillEnded) {
      result.drillEnded = true;
      return result;
    }
  }
  ClearAnswerAreas(sys);
  ShowDrillClock(sys);
  WriteWordsLeft(sys, size - i + 1);
  ClearPromptRows(sys, WindowSlot::kDrillFrame);
  return result;
}

}  // namespace travo
