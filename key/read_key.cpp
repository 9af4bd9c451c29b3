#include "key/read_key.h"

#include <algorithm>

#include "context/system.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/poll_deadline.h"
#include "platform/ascii_case.h"
#include "sub1/clock_text.h"
#include "sub1/midnight_timer.h"
#include "sub1/text_scroll.h"

namespace travo {

namespace {

void WriteStatus(System& sys, int column, std::string_view text) {
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, column, text);
}

void ApplyAlternateKey(System& sys, KeyPress& press) {
  const ProgramState& state = sys.state;
  int count = std::clamp<int>(state.altKeyCount, 0, 20);
  for (int i = 1; i <= count; ++i) {
    if (state.altKeyTable[i].scan == press.scan) {
      press = KeyPress::Character(static_cast<std::uint8_t>(state.altKeyTable[i].code));
      return;
    }
  }
}

// A hot key the program has a window for.
bool IsServed(const HotKeyHandlers& hotKeys, const KeyPress& press) {
  switch (press.scan) {
    case key::kF1: return static_cast<bool>(hotKeys.setupOptions);
    case key::kF2: return static_cast<bool>(hotKeys.flashSpeed);
    case key::kAltM: return static_cast<bool>(hotKeys.memoryWindow);
    case key::kAltC: return static_cast<bool>(hotKeys.colourEditor);
    default: return false;
  }
}

// Counts a hot-key window for as long as it is open, also when the error
// handler leaves it by a jump.
class HotKeyWindow {
 public:
  explicit HotKeyWindow(System& sys) : sys_(sys) { ++sys_.status.hotKeyWindows; }
  ~HotKeyWindow() { --sys_.status.hotKeyWindows; }
  HotKeyWindow(const HotKeyWindow&) = delete;
  HotKeyWindow& operator=(const HotKeyWindow&) = delete;

 private:
  System& sys_;
};

}  // namespace

double Timer(System& sys) { return sys.clock.Now().secondsSinceMidnight; }

LockState ShowLockStatus(System& sys) {
  LockState locks = sys.keyboard.Locks();
  std::string text = std::string(locks.numLock ? "NUM" : "   ") + (locks.capsLock ? " CAPS" : "     ");
  WriteStatus(sys, 70, text);
  return locks;
}

void ScrollHelpLine(System& sys) {
  StatusRow& status = sys.status;
  if (status.helpLineText.empty() || !sys.state.helpLineOn) return;
  const auto window = ScrollStep(status.helpLine, status.helpLineText, 40, static_cast<float>(Timer(sys)));
  if (window) WriteStatus(sys, 20, *window);
}

bool MenuClockShown(System& sys) {
  const int first = ReadCellChar(sys, 5, 66);
  return first >= '0' && first <= '9' && ReadCellChar(sys, 5, 67) == ':';
}

void RefreshMenuClock(System& sys) {
  if (MenuClockShown(sys)) {
    WriteAt(sys, sys.colours.infoColour[WindowSlot::kClockPanel], 5, 65, ClockText(sys.clock.Now()));
  }
}

std::string BeginHelpLine(System& sys, std::string_view text) {
  sys.status.hotKeyLineOn = false;
  WriteStatus(sys, 3, std::string(76, ' '));
  sys.status.helpLine.position = 1;
  return std::string(43, '.') + std::string(text) + std::string(43, '.');
}

void EndHelpLine(System& sys) {
  sys.status.hotKeyLineOn = true;
  WriteStatus(sys, 3, std::string(76, ' '));
}

void StartHelpText(System& sys, std::string_view text) { sys.status.helpLineText = BeginHelpLine(sys, text); }

void StopHelpText(System& sys) {
  sys.status.helpLineText.clear();
  EndHelpLine(sys);
}

void FlushKeys(System& sys) {
  while (sys.keyboard.ReadKeyNoWait()) {
  }
}

KeyPress ReadKey(System& sys, KeyReaderOptions options, const WindowSlot& slot) {
  WindowSlot copy = slot;
  return ReadKey(sys, options, copy);
}

KeyPress ReadKey(System& sys, KeyReaderOptions options, WindowSlot& slot) {
  const bool inDrill = options.drill;
  SetColour(sys, sys.colours.dataColour[slot]);
  if (!options.pollOnce) ShowCursor(sys, true);
  KeyPress press;
  if (sys.status.hotKeyLineOn) {
    WriteCentred(sys, "F1-Setup Options   F2-Flash Speed", 25,
                 sys.colours.questionColour[WindowSlot::kStatusRow]);
    if (!sys.state.userName.empty()) WriteStatus(sys, 4, "User:" + sys.state.userName);
  }
  bool altHeld = false;
  while (true) {
    sys.memory.NoteStackDepth();
    ShowLockStatus(sys);
    if (sys.keyboard.TakeCloseRequest()) {
      if (!sys.hotKeys.closeRequest) continue;
      // Answered wherever the user is, as a hot key is, whatever its depth.
      ShowCursor(sys, false);
      sys.hotKeys.closeRequest(sys);
      return KeyPress{};
    }
    std::optional<PcKey> key = sys.keyboard.ReadKeyNoWait();
    if (key) {
      altHeld = key->alt;
      press = KeyPress::Of(*key);
    }
    RefreshMenuClock(sys);
    ScrollHelpLine(sys);
    if (inDrill && sys.hotKeys.drillClock) sys.hotKeys.drillClock(sys);
    if (!press.Empty()) break;
    sys.keyboard.WaitForInputOrClose(NextPollDeadline(sys, options));
    if (options.pollOnce) return press;
  }
  if (altHeld) {
    ApplyAlternateKey(sys, press);
  } else if (!options.keepCase && press.IsCharacter()) {
    // The screens' command letters are ASCII: Turkish's i to İ is for words only.
    const auto code = static_cast<std::uint8_t>(press.ascii);
    press = KeyPress::Character(code < 128 ? static_cast<std::uint8_t>(UpperAscii(code))
                                           : sys.codePage.UpperCase(code));
  }
  ShowCursor(sys, false);
  HotKeyHandlers& hotKeys = sys.hotKeys;
  if (!IsServed(hotKeys, press)) return press;
  if (sys.status.hotKeyWindows >= kMostHotKeyWindows) {
    sys.speaker.Beep();
    return KeyPress{};
  }
  HotKeyWindow open(sys);
  switch (press.scan) {
    case key::kF1: hotKeys.setupOptions(sys); break;
    case key::kF2: hotKeys.flashSpeed(sys, inDrill); break;
    case key::kAltM: hotKeys.memoryWindow(sys); break;
    default: hotKeys.colourEditor(sys, slot); break;
  }
  return KeyPress{};
}

}  // namespace travo
