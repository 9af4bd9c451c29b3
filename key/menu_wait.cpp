#include "key/menu_wait.h"

#include "context/system.h"
#include "graphic/screen_ops.h"
#include "key/idle_screen.h"
#include "key/read_key.h"
#include "sub1/text_scroll.h"

namespace travo {

namespace {

// Keeps the wandering texts readable and the processor free.
constexpr double kAnimationPause = 0.02;

int MinuteUnitsDigit(System& sys) { return sys.clock.Now().minute % 10; }

}  // namespace

int IdleTriggerDigit(int minute) {
  int digit = minute % 10 + 3;
  return digit > 9 ? 2 : digit;
}

void MarqueeStep(System& sys, std::string_view marqueeText) {
  const auto window = ScrollStep(sys.status.marquee, marqueeText, 44, static_cast<float>(Timer(sys)));
  if (window) WriteAt(sys, sys.colours.dataColour[WindowSlot::kMarquee], 21, 18, *window);
}

void WaitWithMarquee(System& sys, KeyPress& key, bool& idleShown, std::string_view marqueeText,
                     WindowSlot& slot, bool inDrill) {
  sys.random.Seed(Timer(sys));
  IdleScreen idle(sys);
  int trigger = IdleTriggerDigit(sys.clock.Now().minute);
  idleShown = false;
  key = KeyPress{};
  while (true) {
    if (idleShown) idle.Step();
    if (trigger != 99 && MinuteUnitsDigit(sys) == trigger) {
      trigger = 99;
      idleShown = true;
      idle.Start();
    }
    if (idleShown) {
      if (std::optional<PcKey> raw = sys.keyboard.ReadKeyNoWait()) {
        key = KeyPress::Of(*raw);
        break;
      } else if (sys.keyboard.CloseRequested()) {
        break;  // the menu comes back, and its key reader answers the request
      } else {
        sys.keyboard.WaitForInput(sys.clock.MonotonicSeconds() + kAnimationPause);
      }
    } else {
      MarqueeStep(sys, marqueeText);
      key = ReadKey(sys, {.pollOnce = true, .drill = inDrill, .dueAt = sys.status.marquee.nextTick}, slot);
      if (!key.Empty()) break;
    }
  }
  if (idleShown) {
    if (key.IsExtended()) key = KeyPress{};
    ClearScreen(sys);
  }
}

}  // namespace travo
