#include "travo/lists/load_list.h"

#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "screen/prompt_rows.h"
#include "travo/lists/clear_word_list.h"
#include "travo/lists/pick_list_file.h"
#include "travo/lists/word_list_file.h"

namespace travo {

namespace {

// ALL, an empty answer and anything outside 1 to 16 mean every length.
std::int16_t WordSizeFromAnswer(const std::string& answer) {
  double size = RoundHalfEven(ReadNumber(answer));
  if (!FitsInt16(size) || size < 0 || size > 16) return 0;
  return static_cast<std::int16_t>(size);
}

// False when the user left the picker or the size question with Esc.
bool ChooseListFile(System& sys) {
  ProgramState& state = sys.state;
  const std::string previousName = state.saved.listFileName;
  const std::int16_t previousWordSize = state.saved.loadWordSize;
  const bool previousNeedsSort = state.listNeedsSort;
  std::string name = PickListFile(sys);
  if (name.empty()) return false;
  state.saved.listFileName = name;
  state.saved.loadWordSize = 0;
  state.listNeedsSort = true;
  StartHelpText(sys,
                "You can select the length of words you wish to load..Type a number from 1 to 16 or type the "
                "word [ALL]...Pressing just [Enter] selects ALL");
  const std::optional<std::string> answer =
      Ask(sys, "Size of words to load (1-16 or ALL):", 3, EditMode::kCapitals);
  if (!answer) {
    // The list stays as it was loaded, so everything that describes it does.
    state.saved.listFileName = previousName;
    state.saved.loadWordSize = previousWordSize;
    state.listNeedsSort = previousNeedsSort;
    return false;
  }
  state.saved.loadWordSize = WordSizeFromAnswer(*answer);
  return true;
}

}  // namespace

void LoadList(System& sys, bool quiet) {
  ProgramState& state = sys.state;
  if (!quiet && !ChooseListFile(sys)) return;
  ClearWordList(sys);
  // A read that the error handler abandons must not leave old entries counted.
  sys.words.SetCount(0);
  StopHelpText(sys);
  ShowPleaseWait(sys, " Loading ");
  bool leftOut = false;
  auto count = static_cast<std::int16_t>(
      ReadListFile(sys, state.dataDrive + state.saved.listFileName, state.saved.loadWordSize, leftOut));
  sys.words.SetCount(count);
  state.drillFirst = 1;
  state.drillLast = count;
  state.listModified = false;
  // A new list may be out of order, however it was loaded.
  state.listNeedsSort = true;
  if (!quiet) {
    state.option(Option::kStartingWord) = 1;
    state.option(Option::kEndingWord) = count;
  }
  if (leftOut) {
    // Told now, before a save over the file could lose the rest.
    const std::string words = std::to_string(count);
    sys.speaker.Beep();
    ShowNotice(sys, "List has more than " + words + " words..Only the first " + words + " were loaded", 4);
  }
}

}  // namespace travo
