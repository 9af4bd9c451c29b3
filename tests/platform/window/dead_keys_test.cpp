#include "platform/window/dead_keys.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace travo {
namespace {

struct Typed {
  bool takesText;
  std::string text;
};

// What each key of the sequence did.
std::vector<Typed> Take(DeadKeys& keys, const std::vector<std::uint32_t>& keysyms) {
  std::vector<Typed> typed;
  for (const std::uint32_t keysym : keysyms) {
    const DeadKeys::Outcome outcome = keys.Take(keysym);
    typed.push_back({outcome.takesText, outcome.text});
  }
  return typed;
}

TEST(DeadKeysTest, ComposesTheLocalesSequencesAndLeavesOtherKeysAlone) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  struct Unset {
    ~Unset() { ::unsetenv("LC_ALL"); }
  } unsetAtEnd;
  DeadKeys keys;
  // A plain key is left alone.
  EXPECT_FALSE(keys.Take(XKB_KEY_e).takesText);
  const auto acute = Take(keys, {XKB_KEY_dead_acute, XKB_KEY_e});
  if (!keys.Failure().empty()) GTEST_SKIP() << keys.Failure();
  ASSERT_EQ(acute.size(), 2u);
  EXPECT_TRUE(acute[0].takesText);
  EXPECT_EQ(acute[0].text, "");
  EXPECT_TRUE(acute[1].takesText);
  EXPECT_EQ(acute[1].text, "\xC3\xA9");
  // Shift while composing is no part of the sequence.
  const auto capital = Take(keys, {XKB_KEY_dead_grave, XKB_KEY_Shift_L, XKB_KEY_A});
  EXPECT_FALSE(capital[1].takesText);
  EXPECT_EQ(capital[2].text, "\xC3\x80");
  // A sequence no table has types nothing, and the next key is plain again.
  const auto cancelled = Take(keys, {XKB_KEY_dead_acute, XKB_KEY_q, XKB_KEY_q});
  EXPECT_TRUE(cancelled[1].takesText);
  EXPECT_EQ(cancelled[1].text, "");
  EXPECT_FALSE(cancelled[2].takesText);
  // The Compose key starts a sequence of plain keys.
  const auto multi = Take(keys, {XKB_KEY_Multi_key, XKB_KEY_o, XKB_KEY_c});
  EXPECT_EQ(multi[2].text, "\xC2\xA9");
}

}  // namespace
}  // namespace travo
