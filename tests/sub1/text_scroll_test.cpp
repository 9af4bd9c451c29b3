#include "sub1/text_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo {
namespace {

// What the window shows over steps a tenth of a second apart, from a fresh scroll.
std::vector<std::string> Windows(std::string_view text, int width, int steps) {
  TextScroll scroll;
  std::vector<std::string> shown;
  for (int step = 0; step < steps; ++step) {
    const auto window = ScrollStep(scroll, text, width, 100.0f + 0.11f * static_cast<float>(step));
    shown.push_back(window ? std::string(*window) : "(none)");
  }
  return shown;
}

TEST(TextScroll, MovesOneCharacterAStepAndStartsOverOnceTheEndIsNear) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"longer than the window", "ABCDEFGH", 5, {"ABCDE", "BCDEF", "CDEFG", "ABCDE", "BCDEF"}},
      {"as long as the window", "ABCDE", 5, {"ABCDE", "ABCDE"}},
      {"shorter than the window", "AB", 5, {"AB", "AB"}},
      {"nothing to show", "", 5, {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Windows(c.text, c.width, static_cast<int>(c.shown.size())), c.shown) << c.name;
  }
}

TEST(TextScroll, StepsNoSoonerThanItsTickAndAgainAfterMidnight) {
  TextScroll scroll;
  ASSERT_TRUE(ScrollStep(scroll, "ABCDEFGH", 5, 500.0f));
  EXPECT_FALSE(ScrollStep(scroll, "ABCDEFGH", 5, 500.05f));
  EXPECT_EQ(scroll.position, 1);
  EXPECT_EQ(ScrollStep(scroll, "ABCDEFGH", 5, 500.2f).value_or("(none)"), "BCDEF");
  EXPECT_EQ(ScrollStep(scroll, "ABCDEFGH", 5, 0.01f).value_or("(none)"), "CDEFG");
}

}  // namespace
}  // namespace travo
