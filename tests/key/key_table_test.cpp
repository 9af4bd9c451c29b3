#include "key/key_table.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

enum class Act { kEsc, kDigit, kF10, kCursorPad, kOther };

// The first line that matches acts: Esc before the run of characters it lies in.
constexpr KeyTable<Act, 4> kTable{{
    {KeyPattern::Character(key::kEsc), Act::kEsc},
    {KeyPattern::Extended(key::kF10), Act::kF10},
    {KeyPattern::Extended(key::kHome), Act::kCursorPad},
    {KeyPattern::Characters(14, '9'), Act::kDigit},
}};

TEST(KeyTable, TheFirstLineThatMatchesActsAndNoneGivesTheOtherwise) {
  struct Case {
    KeyPress press;
    Act expected;
  };
  const Case cases[] = {
      {KeyPress::Character(key::kEsc), Act::kEsc},
      {KeyPress::Character(14), Act::kDigit},
      {KeyPress::Character('9'), Act::kDigit},
      {KeyPress::Character(':'), Act::kOther},
      {KeyPress::Character(13), Act::kOther},
      {KeyPress::Extended(key::kF10), Act::kF10},
      // A scan code equal to a character's code is no character, and the other way round.
      {KeyPress::Extended(20), Act::kOther},
      {KeyPress::Character(20), Act::kDigit},
      {KeyPress::Character(key::kHome), Act::kOther},
      {KeyPress::Extended(key::kEnd), Act::kOther},
      {KeyPress{}, Act::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ActionOf(kTable, c.press, Act::kOther), c.expected) << c.press.ascii << "/" << c.press.scan;
  }
  constexpr KeyTable<Act, 2> kAny{
      {{KeyPattern::Extended(key::kUp), Act::kCursorPad}, {KeyPattern::AnyKey(), Act::kEsc}}};
  EXPECT_EQ(ActionOf(kAny, KeyPress::Extended(key::kUp), Act::kOther), Act::kCursorPad);
  EXPECT_EQ(ActionOf(kAny, KeyPress::Character('x'), Act::kOther), Act::kEsc);
}

// An alternate key of code 0 types nothing: the boxes take it as an answer, the
// screens with tables wait on for a key that does.
TEST_F(ScreenTest, AKeyThatTypesNothingIsTakenOnlyWhenAsked) {
  sys.state.altKeyTable[1] = {18, 0};
  sys.state.altKeyCount = 1;
  for (const NothingKey nothing : {NothingKey::kTaken, NothingKey::kPassedOver}) {
    vp.Press(keys::Alt(18));
    vp.Press(keys::Scan(key::kF10));
    KeyPress press;
    Run([&] { press = WaitForKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu, nothing); });
    if (nothing == NothingKey::kTaken) {
      EXPECT_TRUE(press.IsCharacter());
      EXPECT_EQ(press.ascii, 0);
      FlushKeys(sys);
    } else {
      EXPECT_EQ(press.scan, key::kF10);
    }
  }
}

}  // namespace
}  // namespace travo
