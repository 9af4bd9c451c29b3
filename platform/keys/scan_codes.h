#pragma once

namespace travo {

// The PC scan codes and character codes the program reacts to; the terminal
// decoder, the window's keyboard, the screens and the tests all name them here.
namespace key {
inline constexpr int kF1 = 59, kF2 = 60, kF5 = 63, kF10 = 68;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                     kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kAltC = 46, kAltM = 50, kAltEsc = 1;
inline constexpr int kEnter = 13, kEsc = 27, kBackspace = 8, kCtrlA = 1;
// The control characters a PC's Ctrl keys type that the cell editor takes as
// its moves: Ctrl-backslash left, Ctrl-] right, Ctrl-6 up, Ctrl-minus down, Ctrl-L
// cancel, Ctrl-R insert, Ctrl-Backspace delete.
inline constexpr int kCtrlBackslash = 28, kCtrlRightBracket = 29, kCtrl6 = 30, kCtrlMinus = 31, kCtrlL = 12,
                     kCtrlR = 18, kCtrlBackspace = 127;
// No PC key has this scan code: the front ends give it for a character the
// code page lacks, so that an entry field refuses it aloud.
inline constexpr int kLackingCharacter = 255;
// The answers of the yes/no questions, letters as capitals.
inline constexpr int kYes = 'Y', kNo = 'N';
}  // namespace key

}  // namespace travo
