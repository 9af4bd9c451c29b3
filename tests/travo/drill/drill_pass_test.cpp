/*
 * Runs whole drills with a scripted user and checks what becomes of the missed words: how the
 * review lists them, and which are flashed again in what order. The answer callback serves the
 * word prompts, while SetReplies supplies the other prompts in turn. After Drill() the recorded
 * prompts show the screen as it stood when each was asked, and Text() reads the final screen.
 */
#include "travo/drill/drill_pass.h"

#include "support/drill_script.h"

namespace travo {
namespace {

using testing::DrillPrompt;
using testing::TuneCount;
using DrillMissedPass = testing::DrillScreenTest;

TEST_F(DrillMissedPass, MissedWordsAreReviewedAndDrilledAgainInEntryOrder) {
  LoadWords({"APPLE", "ANT", "^FOURMI", "BEE", "DOG", "^CHIEN", "EGG", "FOX"});
  // DOG is missed in the first two passes, ANT only in the first; the Drill
  // box tells the passes apart (6, 2 and 1 words).
  AnswerWith([](const DrillPrompt& prompt) -> std::string {
    // The box reads "Drill  6 " from column 65, which puts the digit in column 72.
    char size = static_cast<char>(prompt.screen.At(8, 72).code);
    bool miss = (prompt.flashed == "ANT" && size == '6') || (prompt.flashed == "DOG" && size != '1');
    return miss ? "X\r" : prompt.flashed + "\r";
  });
  script->SetReplies({"X", "Y", "Y", "Y", "Y"});
  Drill();

  std::vector<std::string> flashed = script->FlashedWords();
  // First pass: four words right at once and two missed with three tries each, ten flashes. Second
  // pass: ANT once and DOG three times. Third pass: DOG once.
  ASSERT_EQ(flashed.size(), 4u + 2u * 3u + 1u + 3u + 1u);
  EXPECT_EQ(std::vector<std::string>(flashed.begin() + 10, flashed.end()),
            (std::vector<std::string>{"ANT", "DOG", "DOG", "DOG", "DOG"}));

  std::vector<DrillPrompt> drillAgain = script->PromptsOf("Drill missed words (Y/N):");
  ASSERT_EQ(drillAgain.size(), 2u);
  const DrillPrompt& review = drillAgain[0];
  EXPECT_EQ(At(review, 3, 5, 14), " Words Missed ");
  EXPECT_EQ(At(review, 5, 4, 16), "ANT             ");
  EXPECT_EQ(At(review, 6, 4, 16), "^FOURMI         ");
  EXPECT_EQ(At(review, 7, 4, 16), "DOG             ");
  EXPECT_EQ(At(review, 8, 4, 16), "^CHIEN          ");
  // The blank row shows that the list ends after the two missed words and their alternates.
  EXPECT_EQ(At(review, 9, 4, 16), std::string(16, ' '));
  EXPECT_EQ(review.screen.At(5, 4).attr, sys.colours.dataColour[WindowSlot::kSpellingWindow]);
  EXPECT_EQ(At(drillAgain[1], 5, 4, 3), "DOG");
  EXPECT_EQ(script->PromptsOf("Review missed words (Y/N):").size(), 3u);  // "X" asked again

  // The missed-word pass counts its own words and misses.
  std::vector<DrillPrompt> answers = script->PromptsOf("Enter");
  ASSERT_EQ(answers.size(), flashed.size());
  // Index 10 is the first prompt after the ten of the first pass.
  const DrillPrompt& secondPass = answers[10];
  EXPECT_EQ(secondPass.flashed, "ANT");
  EXPECT_EQ(At(secondPass, 8, 65, 9), "Drill  2 ");
  EXPECT_EQ(At(secondPass, 12, 65, 9), "Left   2 ");
  EXPECT_EQ(At(secondPass, 16, 65, 9), "Missed 0 ");
  EXPECT_EQ(At(answers.back(), 8, 65, 9), "Drill  1 ");
  // Only the last pass ends without a miss, so the tune is played once.
  EXPECT_EQ(TuneCount(vp), 1);
}

// The review shows the missed words as the drill flashed them: in capitals
// of the machine's code page under the upper-case option.
TEST_F(DrillMissedPass, TheMissedListFoldsTheLettersOfTheMachinesCodePage) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(866, problem);
  ASSERT_TRUE(page.has_value()) << problem;
  vp.SetCodePage(*page);
  LoadWords({"\xAA\xAE\xE2", "^cat"});  // кот
  AnswerWith([](const DrillPrompt&) -> std::string { return "X\r"; });
  // The first reply opens the review, the second declines another pass.
  script->SetReplies({"Y", "N"});
  Drill();
  const std::vector<DrillPrompt> drillAgain = script->PromptsOf("Drill missed words (Y/N):");
  ASSERT_EQ(drillAgain.size(), 1u);
  // The first two letters move down by 0x20 but the third by 0x50, from 0xE2 to 0x92, so one fixed
  // offset would not fold them all.
  EXPECT_EQ(At(drillAgain[0], 5, 4, 4), "\x8A\x8E\x92 ");  // КОТ
  EXPECT_EQ(At(drillAgain[0], 6, 4, 5), "^CAT ");
}

TEST_F(DrillMissedPass, LongMissedListKeepsWritingOnItsBottomRows) {
  std::vector<std::string> pairs;
  // Ten pairs make twenty lines, more than the rows 5 to 21 can hold.
  for (int i = 1; i <= 10; ++i) {
    pairs.push_back("word" + std::to_string(i));
    pairs.push_back("^alt" + std::to_string(i));
  }
  UseList(pairs);
  AnswerWith([](const DrillPrompt&) { return "x\r"; });
  script->SetReplies({"Y"});
  Drill();
  EXPECT_EQ(Text(12, 27, 25), "Drill missed words (Y/N):");
  EXPECT_EQ(Text(16, 65, 10), "Missed 10 ");
  EXPECT_EQ(Text(5, 4, 16), "WORD1           ");
  EXPECT_EQ(Text(6, 4, 16), "^ALT1           ");
  EXPECT_EQ(Text(19, 4, 16), "WORD8           ");
  // Eight pairs would fill rows 5 to 20. WORD8 still stands on row 19, but the last pair has taken
  // row 20, where ALT8 would be.
  EXPECT_EQ(Text(20, 4, 16), "WORD10          ");
  EXPECT_EQ(Text(21, 4, 16), "^ALT10          ");
  // The lower left corner of the frame is intact: the long list did not run over the border.
  EXPECT_EQ(Code(22, 3), 0xC0);
}

}  // namespace
}  // namespace travo
