#include "travo/options/setup_options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/key_table.h"
#include "key/read_key.h"
#include "screen/prompt_rows.h"
#include "sub1/row_buffer.h"
#include "travo/users/alt_keys.h"

namespace travo {

namespace {

constexpr WindowSlot kSlot = WindowSlot::kSetupOptions;
constexpr int kOptions = 9;
constexpr int kMostValues = 10;
constexpr int kValueColumn = 43;

enum class SetupKey : std::uint8_t { kNext, kPrevious, kChange, kLeave, kNothing };
// Any other key does nothing. A key that changes an option steps a list of
// values to the next; on a number a digit begins the new number and the other
// keys open it empty.
constexpr KeyTable<SetupKey, 7> kSetupKeys{{
    {KeyPattern::Extended(key::kDown), SetupKey::kNext},
    {KeyPattern::Extended(key::kUp), SetupKey::kPrevious},
    {KeyPattern::Characters(' ', '9'), SetupKey::kChange},
    {KeyPattern::Character(key::kEnter), SetupKey::kChange},
    {KeyPattern::Extended(key::kLeft), SetupKey::kChange},
    {KeyPattern::Extended(key::kRight), SetupKey::kChange},
    {KeyPattern::Character(key::kEsc), SetupKey::kLeave},
}};

// Values of option 1 to 9 by position 1 to 10; a row ends at its first empty value.
using ValueLists = std::array<std::array<std::string, kMostValues + 1>, kOptions + 1>;

constexpr std::array<std::string_view, kOptions + 1> kLabels = {
    "",
    "Starting Word #    : ",
    "Ending Word #      : ",
    "Uppercase/Lowercase: ",
    "Help Line          : ",
    "Flash Word         : ",
    "Correct Answer     : ",
    "Data Drive (A-F)   : ",
    "Alternate Keys     : ",
    "Alphabetize List   : ",
};

bool IsNumberOption(int option) { return option <= 2; }
int RowOf(int option) { return option + 11; }

ValueLists BuildValueLists(const ProgramState& state) {
  ValueLists values;
  values[1][1] = "#";
  values[2][1] = "#";
  values[3] = {"", "UPPERCASE", "lowercase"};
  values[4] = {"", "On", "Off"};
  values[5] = {"", "Main", "Alt"};
  values[6] = {"", "Either", "Main only", "Alt only"};
  values[7] = {"", "Default", "A", "B", "C", "D", "E", "F"};
  const int altFiles = std::clamp<int>(state.altFileCount, 0, kMostValues);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(altFiles); ++i) values[8][i] = state.altFileNames[i];
  values[9] = {"", "No", "Yes"};
  return values;
}

class SetupWindow {
 public:
  explicit SetupWindow(System& sys) : sys_(sys), values_(BuildValueLists(sys.state)) {}

  void Run() {
    Draw();
    int option = 1;
    while (true) {
      DrawValue(option, Colours().questionColour[kSlot]);
      KeyPress press = WaitForKey(sys_, {.pollOnce = true}, kSlot, NothingKey::kPassedOver);
      DrawValue(option, Colours().dataColour[kSlot]);
      const SetupKey action = ActionOf(kSetupKeys, press, SetupKey::kNothing);
      if (action == SetupKey::kNext) option = option == kOptions ? 1 : option + 1;
      if (action == SetupKey::kPrevious) option = option == 1 ? kOptions : option - 1;
      if (action == SetupKey::kChange) Change(option, press);
      DrawValue(option, Colours().dataColour[kSlot]);
      if (action != SetupKey::kLeave) continue;
      // Whether or not words are loaded: the range is kept for the next list.
      if (sys_.state.option(Option::kStartingWord) > sys_.state.option(Option::kEndingWord)) {
        sys_.speaker.Beep();
        option = 1;
        ShowNotice(sys_, "Starting Number Larger Than Ending Number", 2);
        continue;
      }
      return;
    }
  }

 private:
  const ColourScheme& Colours() const { return sys_.colours; }

  void Draw() {
    const ProgramState& state = sys_.state;
    const ColourAttr info = Colours().infoColour[kSlot];
    const ColourAttr data = Colours().dataColour[kSlot];
    OpenWindow(sys_, " SETUP OPTIONS ", {.left = 20, .top = 5, .right = 60, .bottom = 22}, Interior::kClear,
               kSlot);
    WriteAt(sys_, Colours().questionColour[kSlot], 22, 22, "Press [Esc] when finished");
    WriteAt(sys_, info, 7, 22, "User Name          : ");
    WriteAt(sys_, info, 8, 22, "Current File       : ");
    WriteAt(sys_, data, 7, 43, state.userName);
    WriteAt(sys_, data, 8, 43, state.saved.listFileName);
    WriteAt(sys_, info, 9, 22, "Number in List     :");
    WriteAt(sys_, info, 10, 22, "Flash Speed        :");
    WriteAt(sys_, data, 9, 42, NumberText(sys_.words.Count()));
    WriteAt(sys_, data, 10, 42, NumberText(static_cast<double>(state.saved.flashSpeed)));
    for (int option = 1; option <= kOptions; ++option) {
      WriteAt(sys_, info, RowOf(option), 22, kLabels[static_cast<std::size_t>(option)]);
    }
    for (int option = 1; option <= kOptions; ++option) DrawValue(option, data);
  }

  std::string ValueText(int option) const {
    const int value = sys_.state.saved.options[static_cast<std::size_t>(option)];
    if (IsNumberOption(option)) {
      std::string text = NumberText(value);
      return text[0] == ' ' ? text.substr(1) : text;
    }
    return ValueAt(option, value);
  }

  // "" for a position without a value.
  std::string ValueAt(int option, int position) const {
    if (position < 1 || position > kMostValues) return "";
    return values_[static_cast<std::size_t>(option)][static_cast<std::size_t>(position)];
  }

  void DrawValue(int option, ColourAttr colour) {
    ClearSpan(sys_, RowOf(option), kValueColumn, 58, kSlot);
    WriteAt(sys_, colour, RowOf(option), kValueColumn, ValueText(option));
  }

  void Change(int option, const KeyPress& press) {
    std::int16_t& value = sys_.state.saved.options[static_cast<std::size_t>(option)];
    if (!IsNumberOption(option)) {
      // Every stepping key goes forward; past the last value comes the first.
      int next = value + 1;
      if (ValueAt(option, next).empty()) next = 1;
      value = static_cast<std::int16_t>(next);
      return;
    }
    std::string answer;
    if (press.ascii >= '0' && press.ascii <= '9') answer = press.Text();
    LocateCursor(sys_, RowOf(option), kValueColumn);
    ShowCursor(sys_, true);
    SetColour(sys_, Colours().dataColour[kSlot]);
    PrintAtCursor(sys_, answer);
    ExitKey exitKey = ExitKey::kEnter;
    WindowSlot slot = kSlot;
    EditLine(sys_, answer, 4, EditMode::kContinue, exitKey, slot);
    // Four characters can spell a number far outside 16 bits (9E99); it is clamped.
    if (!answer.empty()) value = ToInt16(ReadNumber(answer));
  }

  System& sys_;
  ValueLists values_;
};

}  // namespace

void SetupOptions(System& sys) {
  SavedRows saved(sys, 1, 25);
  SetupWindow(sys).Run();
  ApplyOptionFlags(sys.state);
  LoadAltKeyTable(sys);
}

}  // namespace travo
