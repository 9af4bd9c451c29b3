#include "platform/web/dom_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys/pc_key_codes.h"
#include "platform/web/type_ahead.h"

namespace travo {
namespace {

std::string Describe(const std::optional<PcKey>& key) {
  if (!key) return "none";
  const std::string out =
      key->IsExtended() ? "ext " + std::to_string(key->scan) : "chr " + std::to_string(key->code);
  return out + (key->alt ? " alt" : "");
}

DomKeyEvent Event(std::string key, std::string code, bool shift = false, bool alt = false, bool ctrl = false,
                  bool altGraph = false) {
  return DomKeyEvent{std::move(key), std::move(code), shift, alt, ctrl, altGraph};
}

TEST(DomKeyTest, BrowserKeysBecomeTheKeysOfAPc) {
  struct Case {
    const char* what;
    DomKeyEvent event;
    const char* expected;
  };
  const Case cases[] = {
      {"letter", Event("l", "KeyL"), "chr 108"},
      {"capital", Event("L", "KeyL", true), "chr 76"},
      {"digit", Event("7", "Digit7"), "chr 55"},
      {"punctuation of another layout", Event("ö", "Semicolon"), "chr 148"},
      {"accented letter into code page 437", Event("é", "Digit2"), "chr 130"},
      {"character the code page lacks", Event("€", "KeyE", false, false, false, true), "ext 255"},
      {"AltGr types its character", Event("@", "KeyQ", false, true, true, true), "chr 64"},
      {"F1", Event("F1", "F1"), "ext 59"},
      {"F10", Event("F10", "F10"), "ext 68"},
      {"Shift-F2", Event("F2", "F2", true), "ext 85"},
      {"Alt-F5", Event("F5", "F5", false, true), "ext 108 alt"},
      {"up", Event("ArrowUp", "ArrowUp"), "ext 72"},
      {"Home", Event("Home", "Home"), "ext 71"},
      {"Ins", Event("Insert", "Insert"), "ext 82"},
      {"Del", Event("Delete", "Delete"), "ext 83"},
      {"Ctrl-Home", Event("Home", "Home", false, false, true), "ext 119"},
      {"keypad digit with Num Lock", Event("7", "Numpad7"), "chr 55"},
      {"keypad Home without Num Lock", Event("Home", "Numpad7"), "ext 71"},
      {"keypad Del without Num Lock", Event("Delete", "NumpadDecimal"), "ext 83"},
      {"keypad Enter", Event("Enter", "NumpadEnter"), "chr 13"},
      {"keypad plus", Event("+", "NumpadAdd"), "chr 43"},
      {"Enter", Event("Enter", "Enter"), "chr 13"},
      {"Esc", Event("Escape", "Escape"), "chr 27"},
      {"Backspace", Event("Backspace", "Backspace"), "chr 8"},
      {"Tab", Event("Tab", "Tab"), "chr 9"},
      {"Shift-Tab", Event("Tab", "Tab", true), "ext 15"},
      {"Alt-C", Event("c", "KeyC", false, true), "ext 46 alt"},
      {"Alt-M", Event("m", "KeyM", false, true), "ext 50 alt"},
      {"Alt with the letter of the layout (AZERTY A)", Event("a", "KeyQ", false, true), "ext 30 alt"},
      {"Alt with a letter the key gives a symbol for (macOS Option-E)", Event("´", "KeyE", false, true),
       "ext 18 alt"},
      {"macOS Option-E, a dead key: Alt-E by the key's place", Event("Dead", "KeyE", false, true),
       "ext 18 alt"},
      {"Alt-1", Event("1", "Digit1", false, true), "ext 120 alt"},
      {"Alt-Enter", Event("Enter", "Enter", false, true), "ext 28 alt"},
      {"Ctrl-A", Event("a", "KeyA", false, false, true), "chr 1"},
      {"Ctrl with a digit means nothing", Event("5", "Digit5", false, false, true), "none"},
      {"Shift alone", Event("Shift", "ShiftLeft", true), "none"},
      {"Caps Lock", Event("CapsLock", "CapsLock"), "none"},
      {"dead key", Event("Dead", "BracketLeft"), "none"},
      {"touch keyboard text", Event("ü", ""), "chr 129"},
      {"touch keyboard Enter", Event("Enter", ""), "chr 13"},
      {"touch keyboard Backspace", Event("Backspace", ""), "chr 8"},
      {"on-screen Esc", Event("Escape", "Escape"), "chr 27"},
      {"F13 has no PC key", Event("F13", "F13"), "none"},
      {"a name the browser may invent", Event("MediaPlayPause", "MediaPlayPause"), "none"},
      {"two characters at once", Event("ab", "KeyA"), "none"},
      {"invalid UTF-8", Event("\xC3", "KeyA"), "none"},
  };
  const CodePage page = MakeDefaultCodePage();
  for (const Case& c : cases) EXPECT_EQ(Describe(PcKeyFromDom(c.event, page)), c.expected) << c.what;
}

TEST(TypeAheadTest, KeepsFifteenKeysInOrderAndDropsTheRest) {
  TypeAhead keys;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(keys.Push(CharacterKey(static_cast<std::uint8_t>('a' + i))), i < 15) << i;
  }
  EXPECT_EQ(keys.Size(), TypeAhead::kCapacity);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keys.Pop()->code, 'a' + i);
  EXPECT_FALSE(keys.Pop());
  // Room again once read.
  EXPECT_TRUE(keys.Push(CharacterKey('z')));
}

}  // namespace
}  // namespace travo
