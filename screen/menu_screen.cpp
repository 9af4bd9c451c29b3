#include "screen/menu_screen.h"

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/menu_wait.h"
#include "key/read_key.h"
#include "platform/ascii_case.h"
#include "sub1/clock_text.h"

namespace travo {

namespace {

int ItemRow(int item, int count) { return 2 * item - count + 12; }

void DrawItem(System& sys, const MenuItems& items, int item, int count, int column, ColourAttr colour) {
  const std::string& text = items[static_cast<std::size_t>(item)];
  if (text.empty()) return;
  WriteAt(sys, colour, ItemRow(item, count), column, text.substr(0, 1) + " - " + text.substr(1));
}

std::string Dots(int count) { return std::string(static_cast<std::size_t>(count), '.'); }

}  // namespace

std::string MarqueeText(const System& sys) {
  return Dots(45) + "Vendi-Crest Quarto-Memoria (tm)...." + Dots(10) + sys.state.noticeLine + Dots(10) +
         "Vendi-Crest Quarto-Memoria is an effective learning tool for anyone, in any profession." +
         Dots(15) +
         "Foreign words, spelling words, states & capitals, definitions, math problems, terms, zip codes, "
         "clients, and dates are just some of the many ways to use this highly effective program." +
         Dots(15) +
         "Vendi-Crest Quarto-Memoria uses the proven repetition method of learning by challenging you with "
         "information in unexpected order." +
         Dots(15) + "Perfect for all ages!!!!!!!!!!" + Dots(45);
}

void DrawTitleScreen(System& sys, std::string_view title, WindowSlot slot) {
  ClearScreen(sys);
  ShowCursor(sys, false);
  DrawSlotFrame(sys, "", {.left = 3, .top = 1, .right = 78, .bottom = 24}, Interior::kKeep, slot);
  WriteCentred(sys, title, 2, sys.colours.titleColour[slot]);
  DrawTitleDivider(sys, 3, sys.colours.boxColour[slot]);
}

void DrawClockPanel(System& sys) {
  const ColourScheme& c = sys.colours;
  DrawWindow(sys, "", {.left = 64, .top = 4, .right = 76, .bottom = 8}, Interior::kClear,
             c.boxColour[WindowSlot::kClockPanel], c.titleColour[WindowSlot::kMainMenu],
             c.shadowColour[WindowSlot::kMainMenu], Shadow::kSolid);
  CivilTime now = sys.clock.Now();
  WriteAt(sys, c.infoColour[WindowSlot::kClockPanel], 5, 65, ClockText(now));
  WriteAt(sys, c.infoColour[WindowSlot::kClockPanel], 6, 66, DateText(now));
  std::string weekday = WeekdayText(now.weekday);
  WriteAt(sys, c.infoColour[WindowSlot::kClockPanel], 7, 76 - static_cast<int>(weekday.size()), weekday);
}

void MenuScreen(System& sys, const MenuItems& items, int count, int& column, std::string& choice,
                std::string_view extraLetters, WindowSlot slot, bool inDrill) {
  if (column == 1) column = static_cast<int>(RoundHalfEven(39 - static_cast<double>(items[1].size()) / 2));
  while (true) {
    DrawTitleScreen(sys, items[0], slot);
    std::string hotLetters;
    for (int i = 1; i <= count; ++i) {
      hotLetters += items[static_cast<std::size_t>(i)].substr(0, 1);
      DrawItem(sys, items, i, count, column, sys.colours.menuItemColour);
    }
    std::size_t found = choice.empty() ? std::string::npos : hotLetters.find(choice);
    int current = found == std::string::npos ? 1 : static_cast<int>(found) + 1;
    hotLetters += extraLetters;
    DrawClockPanel(sys);
    WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, 3, std::string(76, ' '));
    DrawWindow(sys, "", {.left = 17, .top = 20, .right = 62, .bottom = 22}, Interior::kClear,
               sys.colours.boxColour[WindowSlot::kMarquee], sys.colours.titleColour[WindowSlot::kMarquee],
               sys.colours.shadowColour[WindowSlot::kMarquee], Shadow::kSolid);
    std::string marquee = MarqueeText(sys);

    KeyPress press;
    bool redraw = false;
    while (!redraw) {
      if (press.ascii == key::kEnter) {
        choice = hotLetters.substr(static_cast<std::size_t>(current - 1), 1);
        return;
      }
      DrawItem(sys, items, current, count, column, sys.colours.menuSelectColour);
      bool idleShown = false;
      // The colour editor reached through Alt-C hands back the window it edited;
      // the menu is redrawn in that window's colours.
      WaitWithMarquee(sys, press, idleShown, marquee, slot, inDrill);
      if (press.ascii == key::kCtrlA || press.ascii == key::kEsc) {
        choice = press.Text();
        return;
      }
      auto normal = [&] { DrawItem(sys, items, current, count, column, sys.colours.menuItemColour); };
      const int scan = press.scan;
      if (scan == key::kHome) {
        normal();
        current = 1;
      } else if (scan == key::kEnd) {
        normal();
        current = count;
      } else if (scan == key::kDown) {
        normal();
        current = current % count + 1;
      } else if (scan == key::kUp) {
        normal();
        current = current == 1 ? count : current - 1;
      }
      const std::string upper = UpperAscii(press.Text());
      if (press.IsCharacter() && hotLetters.find(upper) != std::string::npos) {
        normal();
        choice = upper;
        return;
      }
      if (idleShown) {
        choice = hotLetters.substr(static_cast<std::size_t>(current - 1), 1);
        redraw = true;
      }
    }
  }
}

}  // namespace travo
