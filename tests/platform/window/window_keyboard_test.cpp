/*
 * These tests feed hand-made SDL events to a keyboard translator and compare the PC keys that come
 * out with a table of expected ones. Key presses carry a key symbol, a position and modifiers,
 * while typed characters arrive as separate UTF-8 text events, so many cases need both in the
 * order SDL would send them. Each case goes through a new translator as one batch, which is closed
 * before its keys are read. A second test checks the lock and Alt flags taken from a modifier
 * mask.
 */
#include "platform/window/window_keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keys/pc_key_codes.h"
#include "platform/keys/scan_codes.h"

namespace travo {
namespace {

// Symbol and position are set separately because a layout can make them differ: the Alt-1 case
// pairs the ampersand symbol with the position of 1 and still expects scan code 120.
SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  return event;
}

// The event starts zeroed and at most size - 1 bytes are copied, so the text stays
// null-terminated; a longer string would be cut.
SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The keys one batch of events gives.
std::vector<PcKey> KeysOf(const std::vector<SDL_Event>& events) {
  const CodePage page = MakeDefaultCodePage();
  WindowKeyboard keyboard(page);
  for (const SDL_Event& event : events) keyboard.Take(event);
  // Closing the batch comes after the last event and before the first read, since a press can
  // depend on the text behind it: right Alt with M and "m" gives Alt-M, but right Alt with Q and
  // "@" gives the character.
  keyboard.EndOfBatch();
  std::vector<PcKey> keys;
  while (auto key = keyboard.Next()) keys.push_back(*key);
  return keys;
}

// Comparing strings makes a mismatch readable. Alt-M, scan code 50, becomes "[0 50 alt]", a plain
// b becomes "[98 ]", and no keys give an empty string, which is what the ignored keys are compared
// with.
std::string Describe(const std::vector<PcKey>& keys) {
  std::string out;
  for (const PcKey& key : keys) {
    out += "[";
    out += key.IsExtended() ? "0 " + std::to_string(key.scan) + " " : std::to_string(key.code) + " ";
    out += key.alt ? "alt]" : "]";
  }
  return out;
}

TEST(WindowKeyboardTest, EventsBecomeTheKeysOfAPc) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<PcKey> keys;
  };
  // Character 130 is é in the default code page, reached directly or from e plus a combining
  // acute. The mark joins the e even from a text of its own, but after F1, which typed nothing, it
  // becomes a lacking character.
  const Case cases[] = {
      {"menu letter typed", {KeyDown(SDLK_b, SDL_SCANCODE_B), Text("b")}, {CharacterKey('b')}},
      {"capital with Caps Lock",
       {KeyDown(SDLK_b, SDL_SCANCODE_B, KMOD_CAPS), Text("B")},
       {CharacterKey('B')}},
      {"national character", {KeyDown(SDLK_e, SDL_SCANCODE_E), Text("\xc3\xa9")}, {CharacterKey(130)}},
      {"character the code page lacks", {Text("\xe2\x82\xac")}, {ExtendedKey(key::kLackingCharacter)}},
      {"Alt-M, its text dropped",
       {KeyDown(SDLK_m, SDL_SCANCODE_M, KMOD_LALT), Text("m")},
       {ExtendedKey(50, true)}},
      {"Alt-C", {KeyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LALT)}, {ExtendedKey(46, true)}},
      {"Alt-1 by position", {KeyDown(SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LALT)}, {ExtendedKey(120, true)}},
      {"right Alt as Alt", {KeyDown(SDLK_m, SDL_SCANCODE_M, KMOD_RALT), Text("m")}, {ExtendedKey(50, true)}},
      {"AltGr types a character",
       {KeyDown(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), Text("@")},
       {CharacterKey('@')}},
      {"AltGr reported as such",
       {KeyDown(SDLK_e, SDL_SCANCODE_E, KMOD_MODE), Text("\xc3\xa9")},
       {CharacterKey(130)}},
      {"keypad with Num Lock on",
       {KeyDown(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), Text("7")},
       {CharacterKey('7')}},
      {"keypad point with Num Lock on",
       {KeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM), Text(".")},
       {CharacterKey('.')}},
      {"keypad with Num Lock off", {KeyDown(SDLK_KP_7, SDL_SCANCODE_KP_7)}, {ExtendedKey(71)}},
      {"keypad 5 with Num Lock off", {KeyDown(SDLK_KP_5, SDL_SCANCODE_KP_5)}, {ExtendedKey(76)}},
      {"keypad 0 with Num Lock off", {KeyDown(SDLK_KP_0, SDL_SCANCODE_KP_0)}, {ExtendedKey(82)}},
      {"Shift turns Num Lock round",
       {KeyDown(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_LSHIFT)},
       {ExtendedKey(80)}},
      {"keypad Enter", {KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)}, {CharacterKey(13)}},
      {"keypad minus", {KeyDown(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), Text("-")}, {CharacterKey('-')}},
      {"F1", {KeyDown(SDLK_F1, SDL_SCANCODE_F1)}, {ExtendedKey(59)}},
      {"F10", {KeyDown(SDLK_F10, SDL_SCANCODE_F10)}, {ExtendedKey(68)}},
      {"Shift-F2", {KeyDown(SDLK_F2, SDL_SCANCODE_F2, KMOD_LSHIFT)}, {ExtendedKey(85)}},
      {"PgDn", {KeyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)}, {ExtendedKey(81)}},
      {"Del", {KeyDown(SDLK_DELETE, SDL_SCANCODE_DELETE)}, {ExtendedKey(83)}},
      {"Enter", {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN)}, {CharacterKey(13)}},
      {"Esc", {KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {CharacterKey(27)}},
      {"Backspace", {KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, {CharacterKey(8)}},
      {"Shift-Tab", {KeyDown(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT)}, {ExtendedKey(15)}},
      {"Ctrl-A", {KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL)}, {CharacterKey(1)}},
      {"Ctrl-J is not Enter", {KeyDown(SDLK_j, SDL_SCANCODE_J, KMOD_LCTRL)}, {CharacterKey(10)}},
      {"Ctrl-Break ignored", {KeyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL)}, {}},
      {"Print Screen ignored", {KeyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)}, {}},
      {"lock keys ignored", {KeyDown(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR)}, {}},
      {"a letter and its combining mark in one text", {Text("e\xcc\x81")}, {CharacterKey(130)}},
      {"the mark in a text of its own",
       {KeyDown(SDLK_e, SDL_SCANCODE_E), Text("e"), Text("\xcc\x81")},
       {CharacterKey(130)}},
      {"a mark after a key that typed no text",
       {KeyDown(SDLK_F1, SDL_SCANCODE_F1), Text("\xcc\x81")},
       {ExtendedKey(59), ExtendedKey(key::kLackingCharacter)}},
      {"a mark that makes no letter of the page",
       {Text("q\xcc\x81")},
       {CharacterKey('q'), ExtendedKey(key::kLackingCharacter)}},
      {"two keys in one batch",
       {KeyDown(SDLK_m, SDL_SCANCODE_M, KMOD_RALT), KeyDown(SDLK_x, SDL_SCANCODE_X), Text("x")},
       {ExtendedKey(50, true), CharacterKey('x')}},
  };
  for (const Case& c : cases) {
    const std::vector<PcKey> keys = KeysOf(c.events);
    // A failed expectation does not stop the loop, so one run reports every wrong case by its
    // label.
    EXPECT_EQ(Describe(keys), Describe(c.keys)) << c.what;
  }
}

TEST(WindowKeyboardTest, LocksComeFromTheModifierState) {
  const LockState none = WindowKeyboard::LocksOf(KMOD_NONE);
  EXPECT_FALSE(none.numLock || none.capsLock || none.alt);
  // Combining the flags yields an integer, which C++ does not turn back into the SDL enum without
  // a cast.
  const LockState all = WindowKeyboard::LocksOf(static_cast<SDL_Keymod>(KMOD_NUM | KMOD_CAPS | KMOD_LALT));
  EXPECT_TRUE(all.numLock && all.capsLock && all.alt);
  // Num Lock alone is tested because the none and all masks would still pass if the two locks were
  // swapped.
  EXPECT_TRUE(WindowKeyboard::LocksOf(KMOD_NUM).numLock);
  EXPECT_FALSE(WindowKeyboard::LocksOf(KMOD_NUM).capsLock);
}

}  // namespace
}  // namespace travo
