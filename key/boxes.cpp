#include "key/boxes.h"

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/edit_line.h"
#include "key/key_table.h"
#include "key/read_key.h"
#include "sub1/row_buffer.h"

namespace travo {

void AskQuestion(System& sys, std::string& answer, std::string_view prompt, std::int16_t maxLen,
                 EditMode mode, ExitKey& exitKey, bool inDrill) {
  SavedRows saved(sys, 11, 14);
  int length = static_cast<int>(prompt.size());
  int h = static_cast<int>(RoundHalfEven((length + maxLen) / 2.0));
  OpenWindow(sys, "", {.left = 37 - h, .top = 11, .right = 41 + h, .bottom = 13}, Interior::kClear,
             WindowSlot::kMessageBox);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kMessageBox], 12, 39 - h, prompt);
  LocateCursor(sys, 12, 39 - h + length);
  WindowSlot slot = WindowSlot::kMessageBox;
  EditLine(sys, answer, maxLen, mode, exitKey, slot, inDrill);
}

std::optional<std::string> Ask(System& sys, std::string_view prompt, std::int16_t maxLen, EditMode mode,
                               bool inDrill) {
  std::string answer;
  ExitKey exitKey = ExitKey::kEnter;
  AskQuestion(sys, answer, prompt, maxLen, mode, exitKey, inDrill);
  if (exitKey == ExitKey::kEsc) return std::nullopt;
  return answer;
}

KeyPress AskKey(System& sys, std::string_view message) {
  SavedRows saved(sys, 11, 14);
  int length = static_cast<int>(message.size());
  int h = length / 2;
  OpenWindow(sys, "", {.left = 37 - h, .top = 11, .right = 42 + h, .bottom = 13}, Interior::kClear,
             WindowSlot::kMessageBox);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kMessageBox], 12, 39 - h, message);
  LocateCursor(sys, 12, 39 - h + length);
  // The caller judges the key.
  return WaitForKey(sys, {}, WindowSlot::kMessageBox, NothingKey::kTaken);
}

void ShowNotice(System& sys, std::string_view message, double seconds) {
  SavedRows saved(sys, 11, 14);
  int h = static_cast<int>(RoundHalfEven(static_cast<double>(message.size()) / 2.0));
  OpenWindow(sys, "", {.left = 39 - h, .top = 11, .right = 42 + h, .bottom = 13}, Interior::kClear,
             WindowSlot::kMessageBox);
  WriteAt(sys, sys.colours.warningColour[WindowSlot::kMessageBox], 12, 41 - h, message);
  double whole = RoundHalfEven(seconds);
  double deadline = sys.clock.MonotonicSeconds() + whole;
  while (true) {
    if (sys.keyboard.ReadKeyNoWait()) break;
    double now = sys.clock.MonotonicSeconds();
    if (whole > 0 && now >= deadline) break;
    sys.keyboard.WaitForInput(whole > 0 ? deadline : now + 3600);
  }
  FlushKeys(sys);
}

}  // namespace travo
