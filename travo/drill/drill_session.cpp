#include "travo/drill/drill_session.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "screen/prompt_rows.h"
#include "travo/drill/drill_pass.h"
#include "travo/drill/drill_range.h"
#include "travo/drill/drill_screen.h"

namespace travo {

namespace {

constexpr std::string_view kPerfectTune = "MBL50ABCDEFGFEDCBA";

// The size of the first pass; 0 when the user leaves the drill.
int AskDrillSize(System& sys, int available) {
  StartHelpText(sys, "Press [Enter] for all of the words");
  const std::optional<std::string> answer =
      Ask(sys, "Drill with how many words (1 -" + NumberText(available) + "):", 4, EditMode::kNumber);
  StopHelpText(sys);
  if (!answer) return 0;
  double size = answer->empty() ? available : RoundHalfEven(ReadNumber(*answer));
  if (!(size >= 1 && size <= available)) return 0;
  return static_cast<int>(size);
}

// True for Y, false for N.
bool AskYesNo(System& sys, std::string_view question) {
  while (true) {
    const KeyPress answer = AskKey(sys, question);
    if (answer.ascii == key::kYes) return true;
    if (answer.ascii == key::kNo) return false;
  }
}

// After a pass: true when the user asks for a pass over the missed words.
bool WantsMissedPass(System& sys, const DrillRun& run, int missed) {
  if (missed == 0) {
    sys.speaker.PlayBackground(kPerfectTune);
    AskKey(sys, "Perfect!!! Press any key for menu");
    return false;
  }
  if (!AskYesNo(sys, "Review missed words (Y/N):")) return false;
  ShowMissedList(sys, run.marks);
  return AskYesNo(sys, "Drill missed words (Y/N):");
}

}  // namespace

void DrillSession(System& sys) {
  ProgramState& state = sys.state;
  DrillRun run;
  run.marks.assign(static_cast<std::size_t>(sys.words.Count() > 0 ? sys.words.Count() : 0), mark::kFresh);
  sys.random.Seed(Timer(sys));
  ClearScreen(sys);
  ClampDrillRange(sys);
  ShowPleaseWait(sys, "");
  const int available = CountAvailable(sys);
  while (true) {
    ClearScreen(sys);
    DrawDrillFrame(sys);
    int size = run.missedPassSize;
    if (size == 0) {
      size = AskDrillSize(sys, available);
      if (size == 0) return;
    }
    sys.status.hotKeyLineOn = true;
    DrawCounterBoxes(sys);
    state.drillStartTime = static_cast<float>(Timer(sys));
    PassResult pass = RunPass(sys, run, size);
    if (pass.drillEnded || !WantsMissedPass(sys, run, pass.missed)) return;
    run.missedPassSize = pass.missed;
  }
}

}  // namespace travo
