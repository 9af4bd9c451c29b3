/*
 * Plays drills from the question about their size through flashes and answers to the closing tune
 * or the return to the menu. A test loads a list, sets options and script, calls Drill() and then
 * reads the recorded prompts and flashes and the final screen. NewScript() comes before a further
 * drill, so that its records start empty, while the beeps and tunes of the platform add up and are
 * compared as differences. A drill that returns to the menu leaves vp.Ended() false.
 */
#include "travo/drill/drill_session.h"

#include <algorithm>

#include "support/drill_script.h"

namespace travo {
namespace {

using testing::DrillPrompt;
using testing::ToneFrequencies;
using testing::TuneCount;
using testing::TypeLine;
using BeginDrill = testing::DrillScreenTest;

TEST_F(BeginDrill, PerfectPassDrillsEachMainWordOnceAndPlaysTheTune) {
  LoadWords({"HOUSE", "^MAISON", "CAT", "^CHAT", "DOG"});
  // The first answer comes 75 seconds late: the clock runs while the user thinks.
  script->SetAnswers([](VirtualPlatform& p, const DrillPrompt& prompt) {
    // The 75 seconds take the clock past one minute. The tests below compare only "00:01:", since
    // the flashes and pauses add seconds of their own.
    double late = prompt.flashes == 1 ? 75 : 0;
    p.TypeAt(p.MonotonicSeconds() + late, prompt.flashed + "\r");
  });
  Drill();

  ASSERT_FALSE(script->Prompts().empty());
  EXPECT_EQ(script->Prompts().front().text, "Drill with how many words (1 - 3):");
  std::vector<std::string> flashed = script->FlashedWords();
  // The order of the words is left open here, so they are sorted before they are compared.
  std::sort(flashed.begin(), flashed.end());
  EXPECT_EQ(flashed, (std::vector<std::string>{"CAT", "DOG", "HOUSE"}));
  // The speed counts hundredths of a second: 50 gives half a second.
  for (const auto& flash : script->Flashes()) EXPECT_DOUBLE_EQ(flash.goneAt - flash.shownAt, 0.5);

  EXPECT_EQ(TuneCount(vp), 1);
  EXPECT_TRUE(ToneFrequencies(vp).empty());
  EXPECT_EQ(Text(12, 23, 33), "Perfect!!! Press any key for menu");
  EXPECT_EQ(Text(1, 35, 13), " Begin Drill ");
  EXPECT_EQ(Attr(1, 35), sys.colours.titleColour[WindowSlot::kDrillFrame]);
  EXPECT_EQ(Code(24, 80), 0xD9);
  EXPECT_EQ(Text(4, 65, 6), "00:01:");
  EXPECT_EQ(Attr(4, 65), sys.colours.infoColour[WindowSlot::kDrillBox1]);
  EXPECT_EQ(Text(8, 65, 9), "Drill  3 ");
  EXPECT_EQ(Attr(8, 65), sys.colours.dataColour[WindowSlot::kDrillBox2]);
  EXPECT_EQ(Text(12, 65, 9), "Left   0 ");
  EXPECT_EQ(Attr(12, 65), sys.colours.dataColour[WindowSlot::kDrillBox3]);
  EXPECT_EQ(Text(16, 65, 9), "Missed 0 ");
  EXPECT_EQ(Attr(16, 65), sys.colours.dataColour[WindowSlot::kDrillBox4]);
  EXPECT_EQ(Text(20, 65, 10), "Speed  50 ");
  EXPECT_EQ(Attr(20, 65), sys.colours.dataColour[WindowSlot::kDrillBox5]);
  // The five boxes: solid shadows, frames in the colours of slots 14 to 18.
  for (int box = 0; box < 5; ++box) {
    // The frames start on rows 3, 7, 11, 15 and 19, each one row above the text checked before.
    int top = 3 + 4 * box;
    EXPECT_EQ(Code(top, 63), 0xDA) << box;
    EXPECT_EQ(Attr(top, 63), sys.colours.boxColour[ToWindowSlot(14 + box)]) << box;
    EXPECT_EQ(Code(top + 1, 78), 0xDB) << box;
    EXPECT_EQ(Code(top + 3, 64), 0xDF) << box;
  }

  // During a word: Left counts down, the hot-key line is on row 25.
  std::vector<DrillPrompt> answers = script->PromptsOf("Enter word:");
  ASSERT_EQ(answers.size(), 3u);
  // Left includes the word being asked, so it reads 3 at the first of three words and 0 only after
  // the last.
  EXPECT_EQ(At(answers[0], 12, 65, 9), "Left   3 ");
  EXPECT_EQ(At(answers[2], 12, 65, 9), "Left   1 ");
  EXPECT_EQ(At(answers[1], 25, 24, 33), "F1-Setup Options   F2-Flash Speed");
  EXPECT_EQ(At(answers[1], 4, 65, 6), "00:01:");

  // Any key at the tune leaves the drill.
  NewScript().SetReplies({"Q"});
  Drill();
  EXPECT_FALSE(vp.Ended());
  EXPECT_EQ(script->PromptsOf("Perfect!!!").size(), 1u);
}

// An entry that begins with a byte 0 is as empty as one that begins with a
// blank: no key types a byte 0, so flashed it could never be answered.
TEST_F(BeginDrill, EntriesWithoutAWordArePassedOverWithoutAFlash) {
  // The length is given because a plain literal would end at its leading zero byte and arrive as
  // an empty string.
  LoadWords({"CAT", "", "  LEAD", "^X", std::string("\0ZERO", 5), "DOG"});
  script->SetAnswers([](VirtualPlatform& p, const DrillPrompt& prompt) { p.Type(prompt.flashed + "\r"); });
  Drill();
  std::vector<std::string> flashed = script->FlashedWords();
  std::sort(flashed.begin(), flashed.end());
  EXPECT_EQ(flashed, (std::vector<std::string>{"CAT", "DOG"}));
  EXPECT_EQ(TuneCount(vp), 1);
  EXPECT_TRUE(ToneFrequencies(vp).empty());
}

TEST_F(BeginDrill, FlashLastsTheFlashSpeedAndKeysTypedInThePauseAreLost) {
  // In seconds these are 0.05, 0.5, 3 and 0.025; the last shows that a fraction in the speed is
  // not dropped.
  for (double speed : {5.0, 50.0, 300.0, 2.5}) {
    LoadWords({"CAT"});
    // Each flash runs across midnight and still lasts its full time.
    vp.SetClock(2026, 12, 22, 23, 59, 58.9);
    sys.state.saved.flashSpeed = static_cast<float>(speed);
    NewScript().SetDrillSize([](VirtualPlatform& p, const DrillPrompt&) {
      p.Press(keys::kEnter);
      // The Q arrives half a second after the size is entered, before the word can be answered.
      // Were it kept, it would lead the answer and make it wrong, and the tune expected below
      // would not play.
      p.PressAt(p.MonotonicSeconds() + 0.5, keys::Char('Q'));
    });
    int tunes = TuneCount(vp);
    Drill();
    ASSERT_EQ(script->Flashes().size(), 1u) << speed;
    EXPECT_NEAR(script->Flashes()[0].goneAt - script->Flashes()[0].shownAt, speed / 100, 1e-6) << speed;
    EXPECT_EQ(TuneCount(vp) - tunes, 1) << speed;
  }
}

TEST_F(BeginDrill, EscAsksWhetherToLeaveAndNoJudgesTheTextTyped) {
  struct Case {
    std::string keys;
    std::string reply;
    bool ended;
    bool right;
  };
  // After No, the text typed before Esc is judged without Enter: CAT is right, while CA is wrong
  // and brings a second flash. Yes leaves the drill without judging, so even a correct CAT earns
  // no "Perfect!!!". Replies count in either letter case.
  const Case cases[] = {
      {"CAT\x1b", "N", false, true},
      {"CA\x1b", "n", false, false},
      {"CAT\x1b", "y", true, false},
  };
  for (const auto& c : cases) {
    LoadWords({"CAT"});
    NewScript().SetReplies({c.reply});
    // Only the first flash is answered, so a perfect result can come from the text before Esc
    // alone.
    AnswerWith([&c](const DrillPrompt& prompt) { return prompt.flashes == 1 ? c.keys : ""; });
    int beeps = vp.BeepCount();
    Drill();
    EXPECT_EQ(vp.BeepCount() - beeps, 1) << c.keys;
    EXPECT_EQ(script->PromptsOf("Exit Drill (Y/N):").size(), 1u) << c.keys;
    // Here "ended" means that the drill went back to the menu, which leaves the program running;
    // hence the negation.
    EXPECT_EQ(!vp.Ended(), c.ended) << c.keys;
    EXPECT_EQ(!script->PromptsOf("Perfect!!!").empty(), c.right) << c.keys;
    if (!c.ended && !c.right) {
      EXPECT_EQ(script->Flashes().size(), 2u);
    }
  }
}

TEST_F(BeginDrill, RangeIsClampedToTheList) {
  struct Case {
    std::vector<std::string> list;
    int start;
    int end;
    int first;
    int last;
    std::string prompt;
  };
  std::vector<std::string> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("W" + std::to_string(i));
  // An end beyond the list is cut to its length: 10 to 40 over thirty words becomes 10 to 30,
  // which is 21 words. A start of 0 becomes 1, and 5 to 5 opens up to 1 to 5. An end of 0 or below
  // is kept and leaves an empty range. The prompt counts main words only, so entries 2 to 3, both
  // alternates, give 0.
  const Case cases[] = {
      {thirty, 5, 5, 1, 5, "Drill with how many words (1 - 5):"},
      {thirty, 10, 40, 10, 30, "Drill with how many words (1 - 21):"},
      {thirty, 0, 3, 1, 3, "Drill with how many words (1 - 3):"},
      {{"A", "^B", "C", "^D", "E"}, 1, 25, 1, 5, "Drill with how many words (1 - 3):"},
      {{"A", "^B", "^C", "D"}, 2, 3, 2, 3, "Drill with how many words (1 - 0):"},
      {{"A", "B"}, 0, 0, 1, 0, "Drill with how many words (1 - 0):"},
      {{"A", "B"}, 1, -3, 1, -3, "Drill with how many words (1 - 0):"},
  };
  for (const auto& c : cases) {
    UseList(c.list);
    sys.state.saved.options[1] = static_cast<std::int16_t>(c.start);
    sys.state.saved.options[2] = static_cast<std::int16_t>(c.end);
    // Esc at the size question leaves at once; the range has been settled by then.
    NewScript().SetDrillSize("\x1b");
    Drill();
    EXPECT_EQ(sys.state.drillFirst, c.first) << c.prompt;
    EXPECT_EQ(sys.state.drillLast, c.last) << c.prompt;
    ASSERT_EQ(script->Prompts().size(), 1u) << c.prompt;
    EXPECT_EQ(script->Prompts()[0].text, c.prompt);
    EXPECT_FALSE(vp.Ended()) << c.prompt;
  }
  // An empty range: any answer ends the drill at once.
  NewScript().SetDrillSize("1\r");
  Drill();
  EXPECT_TRUE(script->Flashes().empty());
  EXPECT_FALSE(vp.Ended());
}

TEST_F(BeginDrill, DrillSizeAnswer) {
  struct Case {
    std::string keys;
    int words;  // 0: back to the menu at once
  };
  // Enter alone takes all five main words. Halves round to the even number, so 2.5 gives 2 and 3.5
  // gives 4. Numbers outside 1 to 5 lead back to the menu, and Esc discards the 3 already typed.
  const Case cases[] = {{"\r", 5},  {"2\r", 2}, {"2.5\r", 2}, {"3.5\r", 4}, {"+1\r", 1},
                        {"0\r", 0}, {"6\r", 0}, {"-1\r", 0},  {".\r", 0},   {"3\x1b", 0}};
  for (const auto& c : cases) {
    LoadWords({"A", "B", "C", "D", "E", "^F"});
    NewScript().SetDrillSize(c.keys);
    Drill();
    EXPECT_EQ(static_cast<int>(script->Flashes().size()), c.words) << c.keys;
    EXPECT_EQ(vp.Ended(), c.words > 0) << c.keys;
    if (c.words > 0) {
      EXPECT_EQ(Text(8, 65, 9), "Drill  " + std::to_string(c.words) + " ") << c.keys;
    }
  }
}

TEST_F(BeginDrill, FlashSpeedChangedDuringAnAnswerShowsAtOnceAndTimesTheNextFlash) {
  LoadWords({"CAT", "DOG"});
  script->SetAnswers([](VirtualPlatform& p, const DrillPrompt& prompt) {
    // Changing the speed brings the same word prompt back without a new flash, so the flash count
    // is still 1. The call count keeps F2 from being pressed a second time.
    if (prompt.flashes == 1 && prompt.calls == 1) {
      p.Press(keys::Scan(key::kF2));
      TypeLine(p, "900");
      return;
    }
    TypeLine(p, prompt.flashed);
  });
  Drill();
  std::vector<DrillPrompt> answers = script->PromptsOf("Enter word:");
  // CAT is asked twice, before and after the change of speed, and DOG once.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(At(answers[0], 20, 65, 10), "Speed  50 ");
  EXPECT_EQ(At(answers[1], 20, 65, 10), "Speed  900");
  ASSERT_EQ(script->Flashes().size(), 2u);
  // 900 hundredths are nine seconds.
  EXPECT_DOUBLE_EQ(script->Flashes()[1].goneAt - script->Flashes()[1].shownAt, 9.0);
  EXPECT_EQ(TuneCount(vp), 1);
}

}  // namespace
}  // namespace travo
