#include "screen/colour_editor.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "sub1/row_buffer.h"

namespace travo {

namespace {

constexpr WindowSlot kSlot = WindowSlot::kColourEditor;
constexpr int kLabelColumn = 12;

enum class Role {
  kBox,
  kData,
  kInfo,
  kTitle,
  kShadow,
  kQuestion,
  kWarning,
  kBackground,
  kMenuItem,
  kMenuSelect
};

struct Field {
  std::string_view label;
  int row;
  Role role;
};

constexpr std::array<Field, 10> kFields = {{
    {"Box Color   :", 3, Role::kBox},
    {"Data Color  :", 4, Role::kData},
    {"Info Color  :", 5, Role::kInfo},
    {"Title Color :", 6, Role::kTitle},
    {"Shadow Color :", 7, Role::kShadow},
    {"Question Color :", 8, Role::kQuestion},
    {"Warning Color  :", 9, Role::kWarning},
    {"Back Ground    :", 10, Role::kBackground},
    {"Norm. Menu Item:", 11, Role::kMenuItem},
    {"Inv. Menu Item :", 12, Role::kMenuSelect},
}};
// Windows other than 0 stop after the warning colour.
constexpr std::size_t kSlotFields = 7;

std::int16_t& ValueOf(ColourScheme& scheme, Role role, WindowSlot slot) {
  switch (role) {
    case Role::kBox: return scheme.boxColour[slot];
    case Role::kData: return scheme.dataColour[slot];
    case Role::kInfo: return scheme.infoColour[slot];
    case Role::kTitle: return scheme.titleColour[slot];
    case Role::kShadow: return scheme.shadowColour[slot];
    case Role::kQuestion: return scheme.questionColour[slot];
    case Role::kWarning: return scheme.warningColour[slot];
    case Role::kBackground: return scheme.backgroundColour;
    case Role::kMenuItem: return scheme.menuItemColour;
    case Role::kMenuSelect: break;
  }
  return scheme.menuSelectColour;
}

void DrawChart(System& sys) {
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const ColourAttr attr = MakeAttr(foreground, background);
      WriteAt(sys, static_cast<ColourAttr>(attr), 13 + background, 12 + 4 * foreground,
              " " + PaddedDigits(attr, 3));
    }
  }
}

void DrawSample(System& sys, WindowSlot slot) {
  OpenWindow(sys, " TITLE ", {.left = 35, .top = 5, .right = 65, .bottom = 9}, Interior::kClear, slot);
  WriteAt(sys, sys.colours.infoColour[slot], 7, 37, "INFO:");
  WriteAt(sys, sys.colours.dataColour[slot], 7, 42, "DATA");
  WriteAt(sys, sys.colours.questionColour[slot], 9, 37, "QUESTION");
}

// False after Esc; otherwise `window` is a slot of the scheme.
bool AskWindowNumber(System& sys, WindowSlot& window) {
  while (true) {
    const std::optional<std::string> answer = Ask(sys, "Enter Window #", 2, EditMode::kNumber);
    if (!answer) return false;
    const double number = RoundHalfEven(ReadNumber(*answer));
    if (number >= 0 && number < kWindowSlots) {
      window = ToWindowSlot(static_cast<int>(number));
      return true;
    }
    sys.speaker.Beep();
  }
}

// False after Esc.
bool EditField(System& sys, const Field& field, WindowSlot window) {
  const int valueColumn = kLabelColumn + static_cast<int>(field.label.size());
  std::int16_t& value = ValueOf(sys.colours, field.role, window);
  while (true) {
    LocateCursor(sys, field.row, kLabelColumn);
    SetColour(sys, sys.colours.infoColour[kSlot]);
    PrintAtCursor(sys, field.label);
    SetColour(sys, sys.colours.dataColour[kSlot]);
    PrintAtCursor(sys, PaddedDigits(value, 3));
    LocateCursor(sys, field.row, valueColumn);
    std::string answer;
    ExitKey exitKey = ExitKey::kEnter;
    WindowSlot slot = kSlot;
    EditLine(sys, answer, 3, EditMode::kAnyCase, exitKey, slot);
    if (exitKey == ExitKey::kEsc) return false;
    if (!answer.empty()) {
      value = ToInt16(ReadNumber(answer));
      if (field.role == Role::kBackground) sys.colours.screenAttr = MakeAttr(15, value);
    }
    DrawSample(sys, window);
    if (answer.empty()) return true;
  }
}

}  // namespace

void EditColours(System& sys, WindowSlot& slot) {
  SavedRows saved(sys, 2, 23);
  WindowSlot window = WindowSlot::kMainMenu;
  if (!AskWindowNumber(sys, window)) return;
  slot = window;
  OpenWindow(sys, " Change Color ", {.left = 10, .top = 2, .right = 77, .bottom = 22}, Interior::kClear,
             kSlot);
  WriteAt(sys, sys.colours.questionColour[kSlot], 22, 12, "Press [ESC] to enter.");
  DrawChart(sys);
  DrawSample(sys, window);
  const std::size_t fields = window == WindowSlot::kMainMenu ? kFields.size() : kSlotFields;
  for (std::size_t i = 0; i < fields; ++i) {
    if (!EditField(sys, kFields[i], window)) return;
  }
  sys.state.coloursChanged = true;
}

}  // namespace travo
