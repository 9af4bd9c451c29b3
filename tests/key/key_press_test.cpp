#include "key/key_press.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

TEST(KeyPressTest, AKeyOfTheKeyboardBecomesTheKeyTheScreensSee) {
  struct Case {
    PcKey key;
    std::string text;
    int ascii;
    int scan;
    bool character;
  };
  const Case cases[] = {
      {PcKey{'a'}, "a", 'a', 0, true},
      {PcKey{0x82, 0, true}, "\x82", 0x82, 0, true},  // Alt is the key reader's business
      {PcKey{0, 59}, std::string("\0;", 2), 0, 59, false},
      {PcKey{0, 255}, std::string("\0\xff", 2), 0, 255, false},
      {PcKey{'a', 30}, std::string("\0\x1e", 2), 0, 30, false},  // a scan code makes it extended
      {PcKey{}, "", 0, 0, false},                                // a NUL character is no key
  };
  for (const Case& c : cases) {
    const KeyPress press = KeyPress::Of(c.key);
    EXPECT_EQ(press.Text(), c.text) << c.text.size();
    EXPECT_EQ(press.ascii, c.ascii) << c.text;
    EXPECT_EQ(press.scan, c.scan) << c.text;
    EXPECT_EQ(press.IsCharacter(), c.character) << c.text;
    EXPECT_EQ(press.IsExtended(), c.scan != 0) << c.text;
    EXPECT_EQ(press.Empty(), c.text.empty()) << c.text;
  }
}

}  // namespace
}  // namespace travo
