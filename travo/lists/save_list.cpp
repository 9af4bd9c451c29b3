#include "travo/lists/save_list.h"

#include <string>
#include <string_view>

#include "context/system.h"
#include "formats/file_names.h"
#include "formats/number_text.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "screen/prompt_rows.h"
#include "sub1/row_buffer.h"
#include "travo/lists/word_list_file.h"

namespace travo {

namespace {

bool FileExists(System& sys, std::string_view path) { return sys.files.FileExists(path); }

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool SaveList(System& sys) {
  ProgramState& state = sys.state;
  RowBuffer buffer;
  int savedRow = 1;
  int savedColumn = 1;
  SaveRows(sys, buffer, savedRow, savedColumn, 11, 14);
  if (sys.words.Count() < 1) return false;

  StartHelpText(sys, "A file name can be up to 8 letters long..Example:  BEELIST  OR  LIST1288");
  const std::optional<std::string> name = Ask(sys, "Enter file name to save:", 8, EditMode::kFileName);
  StopHelpText(sys);
  if (!name || IsBlank(*name)) return false;
  const std::string& answer = *name;

  const std::string path = state.dataDrive + answer + std::string(kListExtension);
  bool exists = FileExists(sys, path);
  int failure = 0;
  for (;;) {
    if (exists) {
      const int capacity = static_cast<int>(RoundHalfEven(state.wordCapacity));
      // The list can never hold all of such a file: saving over it loses the rest.
      const std::string question = ListFileHoldsMore(sys, path, capacity)
                                       ? "File has more than " + std::to_string(capacity) +
                                             " words..Overwrite and lose the rest (Y/N):"
                                       : "File already exists..Overwrite file (Y/N):";
      sys.speaker.Beep();
      if (AskKey(sys, question).ascii != key::kYes) return false;
    }
    ShowPleaseWait(sys, " Saving ");
    // Until the file is written the list counts as unsaved, also when the
    // error handler leaves this screen.
    const bool modified = state.listModified;
    state.listModified = true;
    // A name that was free is taken without replacing: another trainer that
    // saved under it meanwhile keeps its file until the question is answered.
    bool appeared = false;
    failure = exists ? WriteListFile(sys, path) : WriteNewListFile(sys, path, appeared);
    RestoreRows(sys, buffer, savedRow, savedColumn, 11, 14);
    if (failure == 0) state.listModified = modified;
    if (!appeared) break;
    exists = true;
  }
  if (failure != 0) {
    sys.speaker.Beep();
    ShowNotice(sys, "FILE NOT SAVED", 2);
    return false;
  }
  state.saved.listFileName = answer + std::string(kListExtension);
  ShowNotice(sys, "FILE SAVED", 2);
  return true;
}

}  // namespace travo
