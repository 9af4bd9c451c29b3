#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class ReadKeyAlt : public ScreenTest {
 protected:
  void Table(std::initializer_list<AltKeyEntry> entries) {
    int i = 0;
    for (const AltKeyEntry& entry : entries) sys.state.altKeyTable[static_cast<std::size_t>(++i)] = entry;
    sys.state.altKeyCount = static_cast<std::int16_t>(i);
  }
  KeyPress Read(PcKey key, bool keepCase = false) {
    vp.Press(std::move(key));
    KeyPress press;
    Run([&] { press = ReadKey(sys, {.keepCase = keepCase}, WindowSlot::kMainMenu); });
    return press;
  }
};

TEST_F(ReadKeyAlt, AltAndAKeyOfTheTableTypeItsCharacter) {
  Table({{18, 130}, {19, 138}, {120, 133}, {18, 65}});
  struct Case {
    PcKey key;
    std::string text;
    int ascii;
    int scan;
  };
  const Case cases[] = {
      {keys::Alt(18), "\x82", 130, 0},                    // Alt-E
      {keys::Alt(19), "\x8a", 138, 0},                    // Alt-R
      {keys::Alt(120), "\x85", 133, 0},                   // Alt-1
      {keys::Alt(31), std::string("\0\x1f", 2), 0, 31},   // Alt-S: not in the table
      {PcKey{'q', 0, true}, "q", 'q', 0},                 // not folded while Alt is held
      {keys::Scan(18), std::string("\0\x12", 2), 0, 18},  // the same scan code without Alt
      {keys::Char('e'), "E", 'E', 0},
  };
  for (const auto& c : cases) {
    KeyPress press = Read(c.key);
    EXPECT_EQ(press.Text(), c.text) << c.ascii << "/" << c.scan;
    EXPECT_EQ(press.ascii, c.ascii) << c.text;
    EXPECT_EQ(press.scan, c.scan) << c.text;
  }
}

// A key of the table may stand for code 0: a key all the same, one that types nothing.
TEST_F(ReadKeyAlt, AnEntryForCodeZeroGivesAKeyThatTypesNothing) {
  Table({{31, 0}});
  const KeyPress press = Read(keys::Alt(31));
  EXPECT_FALSE(press.Empty());
  EXPECT_EQ(press.Text(), std::string(1, '\0'));
  EXPECT_EQ(press.ascii, 0);
  EXPECT_EQ(press.scan, 0);

  // The line entry refuses it with a beep; a box that waits for any key takes it.
  vp.Press(keys::Alt(31));
  vp.Press(keys::kEnter);
  const int beeps = vp.BeepCount();
  std::string text;
  ExitKey exitKey = ExitKey::kEsc;
  WindowSlot slot = WindowSlot::kMainMenu;
  Run([&] { EditLine(sys, text, 8, EditMode::kAnyCase, exitKey, slot); });
  EXPECT_EQ(vp.BeepCount(), beeps + 1);
  EXPECT_EQ(text, "");
  vp.Press(keys::Alt(31));
  vp.Type("n");
  KeyPress answer;
  Run([&] { answer = AskKey(sys, "Exit program (Y/N):"); });
  EXPECT_EQ(answer.Text(), std::string(1, '\0'));
  EXPECT_EQ(vp.PendingKeys(), 1u);
}

TEST_F(ReadKeyAlt, NoTableMapsNothing) {
  sys.state.altKeyTable[1] = {18, 130};
  sys.state.altKeyCount = 0;
  KeyPress press = Read(keys::Alt(18));
  EXPECT_EQ(press.scan, 18);
  EXPECT_EQ(press.ascii, 0);
}

TEST_F(ReadKeyAlt, TableEntriesForAltMAndAltCTakePrecedenceOverTheirWindows) {
  Table({{50, 156}, {46, 135}});
  std::string before = Text(1, 1, 80 * 24);
  EXPECT_EQ(Read(keys::Alt(key::kAltM)).Text(), "\x9c");
  EXPECT_EQ(Read(keys::Alt(key::kAltC)).Text(), "\x87");
  EXPECT_EQ(Text(1, 1, 80 * 24), before);
  EXPECT_EQ(vp.PendingKeys(), 0u);

  // Without the entries the same keys open their windows (the memory window
  // closes on the next key, which is consumed with it).
  Table({});
  vp.Press(keys::Alt(key::kAltM));
  vp.Type("x");
  vp.Type("z");
  KeyPress press;
  Run([&] {
    press = ReadKey(sys, {}, WindowSlot::kMainMenu);
    if (press.Empty()) press = ReadKey(sys, {}, WindowSlot::kMainMenu);
  });
  EXPECT_EQ(press.Text(), "Z");
}

}  // namespace
}  // namespace travo
