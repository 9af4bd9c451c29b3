#include "travo/drill/word_tries.h"

#include "support/drill_script.h"

namespace travo {
namespace {

using testing::DrillPrompt;
using testing::TuneCount;
using DrillWordTries = testing::DrillScreenTest;

TEST_F(DrillWordTries, TwoWrongAnswersMarkTheWordOnceAndShowTheCorrectSpelling) {
  struct Case {
    bool alternate;
    bool thirdRight;
    std::vector<int> tones;
  };
  const Case cases[] = {
      {true, true, {100, 100, 50}},
      {true, false, {100, 100, 50, 100, 50}},
      {false, true, {100, 100, 50}},
      {false, false, {100, 100, 50, 100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alternate " << c.alternate << " third right " << c.thirdRight);
    if (c.alternate) {
      LoadWords({"HOUSE", "^MAISON"});
    } else {
      LoadWords({"HOUSE"});
    }
    NewScript();
    AnswerWith([&c](const DrillPrompt& prompt) -> std::string {
      if (prompt.flashes == 1) return "AAA\r";
      if (prompt.flashes == 2) return "BBB\r";
      return c.thirdRight ? prompt.flashed + "\r" : "CCC\r";
    });
    std::size_t soundsBefore = vp.Sounds().size();
    Drill();

    std::vector<DrillPrompt> answers;
    for (const auto& p : script->Prompts()) {
      if (p.text.rfind("Enter", 0) == 0) answers.push_back(p);
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].text, "Enter word:");
    EXPECT_EQ(answers[1].text, "Enter word:");
    EXPECT_EQ(answers[2].text, "Enter the correct spelling:");
    EXPECT_EQ(script->FlashedWords(), (std::vector<std::string>{"HOUSE", "HOUSE", "HOUSE"}));

    // Second try: the first answer in Your Spelling, nothing missed yet.
    EXPECT_EQ(At(answers[1], 3, 5, 15), " Your Spelling ");
    EXPECT_EQ(At(answers[1], 4, 5, 4), "AAA ");
    EXPECT_EQ(At(answers[1], 16, 65, 9), "Missed 0 ");
    EXPECT_EQ(At(answers[1], 17, 31, 18), std::string(18, ' '));

    // Third try: both answers, the correct spelling, Missed up by one.
    const DrillPrompt& third = answers[2];
    EXPECT_EQ(At(third, 4, 5, 3), "AAA");
    EXPECT_EQ(At(third, 5, 5, 3), "BBB");
    EXPECT_EQ(third.screen.At(5, 5).attr, sys.colours.infoColour[WindowSlot::kSpellingWindow]);
    EXPECT_EQ(At(third, 16, 65, 9), "Missed 1 ");
    EXPECT_EQ(At(third, 17, 31, 18), " Correct Spelling ");
    EXPECT_EQ(At(third, 18, 38, 5), "HOUSE");
    EXPECT_EQ(third.screen.At(18, 38).attr, sys.colours.dataColour[WindowSlot::kFlashWindow]);
    if (c.alternate) {
      EXPECT_EQ(At(third, 19, 30, 2), "or");
      EXPECT_EQ(At(third, 19, 37, 6), "MAISON");
      EXPECT_EQ(third.screen.At(20, 29).code, 0xC0);
    } else {
      EXPECT_EQ(third.screen.At(19, 29).code, 0xC0);
      EXPECT_EQ(At(third, 19, 30, 2), "\xC4\xC4");
    }

    // The third answer is never counted again.
    EXPECT_EQ(Text(16, 65, 9), "Missed 1 ");
    EXPECT_EQ(Text(12, 26, 26), "Review missed words (Y/N):");
    std::vector<int> tones;
    for (std::size_t i = soundsBefore; i < vp.Sounds().size(); ++i) {
      const SoundEvent& s = vp.Sounds()[i];
      if (s.kind == SoundEvent::Kind::kTone) {
        tones.push_back(s.frequency);
        EXPECT_EQ(s.ticks, 5);
      }
    }
    EXPECT_EQ(tones, c.tones);
  }
}

// The tone of a wrong answer holds the program: the user must see the answer
// box gone while it sounds, not after.
TEST_F(DrillWordTries, TheAnswerBoxIsOffTheScreenTheUserSeesWhileTheToneSounds) {
  LoadWords({"HOUSE"});
  NewScript();
  AnswerWith([](const DrillPrompt&) -> std::string { return "ZZ\r"; });
  std::vector<std::string> seen;
  vp.OnSound([&seen](VirtualPlatform& p, const SoundEvent& sound) {
    if (sound.kind != SoundEvent::Kind::kTone) return;
    std::string screen;
    for (int row = 1; row <= VideoMemory::kRows; ++row)
      screen += testing::ScreenText(p.Presented(), row, 1, 80);
    seen.push_back(screen);
    EXPECT_TRUE(sound.screenShown) << sound.frequency << " Hz";
  });
  Drill();
  ASSERT_GE(seen.size(), 3u);
  for (const std::string& screen : seen) EXPECT_EQ(screen.find("Enter"), std::string::npos) << screen;
}

TEST_F(DrillWordTries, CorrectAnswerOptionDecidesWhichWordIsRight) {
  struct Case {
    int option;
    std::string answer;
    bool right;
  };
  const Case cases[] = {
      {1, "HOUSE", true},  {1, "MAISON", true}, {1, "HOUS", false},
      {1, "house", true},  {2, "HOUSE", true},  {2, "MAISON", false},
      {3, "HOUSE", false}, {3, "MAISON", true}, {1, "HOUSE ", false},
  };
  for (const auto& c : cases) {
    LoadWords({"HOUSE", "^MAISON"});
    SetOption(6, c.option);
    NewScript();
    AnswerWith([&c](const DrillPrompt& prompt) { return prompt.flashes == 1 ? c.answer + "\r" : ""; });
    Drill();
    bool perfect = !script->PromptsOf("Perfect!!!").empty();
    EXPECT_EQ(perfect, c.right) << c.option << " " << c.answer;
    ASSERT_FALSE(script->Prompts().size() < 2) << c.option << " " << c.answer;
    EXPECT_EQ(script->Prompts()[1].text, c.option == 3 ? "Enter translation:" : "Enter word:");
  }
}

TEST_F(DrillWordTries, AltOnlyWithoutAlternateIsAlwaysMissed) {
  LoadWords({"CAT"});
  SetOption(6, 3);
  Drill();
  std::vector<std::string> texts;
  for (const auto& p : script->Prompts()) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Drill with how many words (1 - 1):", "Enter translation:", "Enter translation:",
                       "Enter the correct spelling:", "Review missed words (Y/N):"}));
  EXPECT_EQ(Text(16, 65, 9), "Missed 1 ");
  std::vector<DrillPrompt> thirdTries = script->PromptsOf("Enter the correct spelling:");
  ASSERT_EQ(thirdTries.size(), 1u);
  const DrillPrompt& third = thirdTries[0];
  EXPECT_EQ(At(third, 18, 39, 3), "CAT");
  EXPECT_EQ(third.screen.At(19, 29).code, 0xC0);
}

TEST_F(DrillWordTries, LetterCaseAndFlashWordOptions) {
  struct Case {
    std::vector<std::string> list;
    int caseOption;   // 1 UPPERCASE, 2 lowercase
    int flashOption;  // 1 Main, 2 Alt
    std::string answer;
    std::string flashed;
    bool right;
  };
  const Case cases[] = {
      {{"Maison"}, 1, 1, "maison", "MAISON", true},
      {{"Maison"}, 1, 1, "MAISON", "MAISON", true},
      {{"Maison"}, 2, 1, "maison", "Maison", false},
      {{"Maison"}, 2, 1, "Maison", "Maison", true},
      {{"house", "^maison"}, 1, 2, "maison", "MAISON", true},
      {{"house", "^maison"}, 2, 2, "house", "maison", true},
      {{"house"}, 1, 2, "house", "HOUSE", true},
      // A bare "^" is no translation: the main word is flashed and Enter alone is wrong.
      {{"house", "^"}, 1, 2, "", "HOUSE", false},
  };
  for (const auto& c : cases) {
    UseList(c.list);
    SetOption(3, c.caseOption);
    SetOption(5, c.flashOption);
    NewScript();
    AnswerWith([&c](const DrillPrompt& prompt) { return prompt.flashes == 1 ? c.answer + "\r" : ""; });
    Drill();
    ASSERT_FALSE(script->Flashes().empty()) << c.answer;
    EXPECT_EQ(script->Flashes()[0].word, c.flashed) << c.answer;
    EXPECT_EQ(!script->PromptsOf("Perfect!!!").empty(), c.right) << c.answer << " " << c.caseOption;
  }
}

// UPPERCASE folds the small letters the machine's code page pairs with
// capitals, in the list and in what is typed; under 437 only a to z.
TEST_F(DrillWordTries, UppercaseFoldsTheLettersOfTheMachinesCodePage) {
  struct Case {
    int codePage;
    std::string entry;
    std::string answer;
    std::string flashed;
  };
  const Case cases[] = {
      {866, "\xAA\xAE\xE8\xAA\xA0", "\xAA\xAE\xE8\xAA\xA0", "\x8A\x8E\x98\x8A\x80"},  // кошка, КОШКА
      {866, "\x8A\x8E\x98\x8A\x80", "\xAA\xAE\xE8\xAA\xA0", "\x8A\x8E\x98\x8A\x80"},
      {737, "\x9A\xE1\xAB\x98", "\x9A\xE1\xAB\x98", "\x82\xEA\x92\x80"},  // γάτα, ΓΆΤΑ
      {852, "\xBE\xA2\x88w", "\xBD\xE0\x9DW", "\xBD\xE0\x9DW"},           // żółw, ŻÓŁW
      {437, "\x82t\x82", "\x82t\x82", "\x82T\x82"},                       // été
  };
  for (const auto& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    vp.SetCodePage(*page);
    UseList({c.entry});
    SetOption(3, 1);
    NewScript();
    AnswerWith([&c](const DrillPrompt& prompt) { return prompt.flashes == 1 ? c.answer + "\r" : ""; });
    Drill();
    ASSERT_FALSE(script->Flashes().empty()) << c.codePage;
    EXPECT_EQ(script->Flashes()[0].word, c.flashed) << c.codePage;
    EXPECT_FALSE(script->PromptsOf("Perfect!!!").empty()) << c.codePage;
  }
}

// Turkish keeps dotted and dotless i apart in capitals; no other page does.
TEST_F(DrillWordTries, TurkishCapitalsKeepTheDotOfI) {
  struct Case {
    int codePage;
    std::string entry;
    std::string answer;
    std::string flashed;
    bool right;
  };
  const Case cases[] = {
      {857, "bir", "bir", "B\x98R", true},   // BİR
      {857, "k\x8Dz", "kiz", "KIZ", false},  // kız: kiz is another word
      {857, "k\x8Dz", "k\x8Dz", "KIZ", true},
      {857, "\x98stanbul", "istanbul", "\x98STANBUL", true},  // İstanbul
      {857, "Istanbul", "istanbul", "ISTANBUL", false},
      {850, "bir", "bir", "BIR", true},
      {437, "kiz", "KIZ", "KIZ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.codePage << " " << c.entry << " answered " << c.answer);
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    vp.SetCodePage(*page);
    UseList({c.entry});
    SetOption(3, 1);
    NewScript();
    AnswerWith([&c](const DrillPrompt& prompt) { return prompt.flashes == 1 ? c.answer + "\r" : ""; });
    Drill();
    ASSERT_FALSE(script->Flashes().empty());
    EXPECT_EQ(script->Flashes()[0].word, c.flashed);
    EXPECT_EQ(script->PromptsOf("Perfect!!!").empty(), !c.right);
  }
}

}  // namespace
}  // namespace travo
