#pragma once

#include <string>
#include <string_view>

namespace travo {

struct System;
struct DrillWord;

// The " Begin Drill " frame and the blank status row.
void DrawDrillFrame(System& sys);
// The five boxes at the right edge: clock, Drill, Left, Missed, Speed.
void DrawCounterBoxes(System& sys);
void WriteDrillSize(System& sys, int size);
void WriteWordsLeft(System& sys, int left);
void WriteMissedCount(System& sys, int missed);
// "Speed ", the flash speed and `blanks` blanks, which wipe the digits of a
// longer speed shown before; never past the box's frame.
void WriteFlashSpeed(System& sys, int blanks = 1);

// Removes the Your Spelling and Correct Spelling windows with their shadows.
void ClearAnswerAreas(System& sys);

void DrawFlashWindow(System& sys);
void ShowFlashText(System& sys, std::string_view shown);
void BlankFlashRow(System& sys);

// The wrong answer of try `attempt` (1 or 2) in the Your Spelling window.
void ShowWrongAnswer(System& sys, int attempt, std::string_view answer);
void ShowCorrectSpelling(System& sys, const DrillWord& word);
// The " Words Missed " window with every entry marked missed and its alternate.
void ShowMissedList(System& sys, const std::string& marks);

}  // namespace travo
