#include "key/edit_line.h"

#include "context/system.h"
#include "formats/file_names.h"
#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "platform/ascii_case.h"

namespace travo {

namespace {

bool Accepts(const CodePage& page, EditMode mode, int& code) {
  if (code < 13) return false;
  switch (mode) {
    case EditMode::kCapitals:
    case EditMode::kContinue: code = page.UpperCase(static_cast<std::uint8_t>(code)); return true;
    case EditMode::kNumber: return code == '+' || code == '-' || code == '.' || (code >= '0' && code <= '9');
    case EditMode::kFileName: code = UpperAscii(code); return IsTypedNameCharacter(static_cast<char>(code));
    default: return true;
  }
}

}  // namespace

void EditLine(System& sys, std::string& text, std::int16_t maxLen, EditMode mode, ExitKey& exitKey,
              WindowSlot& slot, bool inDrill) {
  if (mode != EditMode::kContinue) text.clear();
  SetColour(sys, sys.colours.dataColour[slot]);
  exitKey = ExitKey::kEnter;
  while (true) {
    KeyPress press = ReadKey(sys, {.keepCase = true, .drill = inDrill}, slot);
    if (press.Empty()) continue;
    if (press.ascii == key::kCtrlA) {
      exitKey = ExitKey::kCtrlA;
      return;
    }
    if (press.ascii == key::kEsc) {
      exitKey = ExitKey::kEsc;
      return;
    }
    if (press.scan >= key::kHome && press.scan <= key::kPgDn) return;
    if (press.ascii == key::kEnter) return;
    if (press.ascii == key::kBackspace) {
      if (text.empty()) {
        sys.speaker.Beep();
        continue;
      }
      text.pop_back();
      LocateCursor(sys, sys.video.cursorRow, sys.video.cursorColumn - 1);
      PrintAtCursor(sys, " ");
      LocateCursor(sys, sys.video.cursorRow, sys.video.cursorColumn - 1);
      continue;
    }
    int code = press.IsCharacter() ? press.ascii : 0;
    // The field can only hold what a 16-bit length allows; a negative length holds nothing.
    if (!Accepts(sys.codePage, mode, code) || static_cast<int>(text.size()) >= maxLen) {
      sys.speaker.Beep();
      continue;
    }
    text.push_back(static_cast<char>(code));
    PrintAtCursor(sys, std::string(1, static_cast<char>(code)));
  }
}

}  // namespace travo
