// The control codes 0 to 31 as a PC keyboard makes them with Ctrl, the same
// from the terminal, the window and the web page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/pc_key_codes.h"
#include "platform/terminal/key_decoder.h"
#include "platform/web/dom_key.h"
#include "platform/window/window_keyboard.h"

namespace travo {
namespace {

struct ControlKey {
  int code;
  char32_t usKey;   // the key's character on a US keyboard, unshifted
  const char* dom;  // KeyboardEvent.code of that key
};

// Every code a PC gives with Ctrl and a key. Backspace, Tab, Enter and Esc
// give 8, 9, 13 and 27 without Ctrl too.
std::vector<ControlKey> ControlKeys() {
  std::vector<ControlKey> keys = {
      {0, U'2', "Digit2"},  {27, U'[', "BracketLeft"}, {28, U'\\', "Backslash"}, {29, U']', "BracketRight"},
      {30, U'6', "Digit6"}, {31, U'-', "Minus"},       {10, U'\r', "Enter"},
  };
  static const std::vector<std::string> kLetterCodes = [] {
    std::vector<std::string> codes;
    for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(std::string("Key") + c);
    return codes;
  }();
  for (int i = 0; i < 26; ++i)
    keys.push_back({i + 1, static_cast<char32_t>(U'a' + i), kLetterCodes[i].c_str()});
  return keys;
}

std::string Describe(const std::optional<PcKey>& key) {
  if (!key) return "none";
  return (key->IsExtended() ? "ext " + std::to_string(key->scan) : "chr " + std::to_string(key->code)) +
         (key->alt ? " alt" : "");
}

// NUL is the one code a PC sends as a scan code (Ctrl-2: 0, 3).
std::string Expected(int code) { return code == 0 ? "ext 3" : "chr " + std::to_string(code); }

TEST(PcControlCodesTest, EveryCodeFromZeroTo31HasItsKey) {
  std::vector<bool> given(32, false);
  for (const ControlKey& key : ControlKeys()) {
    const auto code = PcControlCode(key.usKey);
    ASSERT_TRUE(code.has_value()) << key.dom;
    EXPECT_EQ(*code, key.code) << key.dom;
    given[static_cast<std::size_t>(key.code)] = true;
  }
  // The rest come from their own keys.
  for (const int own : {8, 9, 13}) given[static_cast<std::size_t>(own)] = true;
  for (int code = 0; code < 32; ++code) EXPECT_TRUE(given[static_cast<std::size_t>(code)]) << code;
  // Shift changes nothing, as on a PC; Ctrl with the other keys gives no code.
  EXPECT_EQ(PcControlCode(U'^'), 30);
  EXPECT_EQ(PcControlCode(U'_'), 31);
  EXPECT_EQ(PcControlCode(U'|'), 28);
  EXPECT_EQ(PcControlCode(U'A'), 1);
  for (const char32_t none : {U'5', U'=', U';', U'/', U' ', U'é', U'\t'}) {
    EXPECT_FALSE(PcControlCode(none).has_value()) << static_cast<int>(none);
  }
}

TEST(PcControlCodesTest, TheTerminalGivesTheCodeOfCtrlAndTheKey) {
  const CodePage page = MakeDefaultCodePage();
  for (const ControlKey& key : ControlKeys()) {
    // The key as xterm's modifyOtherKeys and the kitty protocol report it, and as its raw byte.
    for (const std::string& bytes :
         {"\x1b[" + std::to_string(key.usKey) + ";5u", std::string(1, static_cast<char>(key.code))}) {
      KeyDecoder decoder(page);
      decoder.Feed(bytes, 0);
      EXPECT_EQ(Describe(decoder.Next(1)), Expected(key.code)) << key.dom;
      EXPECT_FALSE(decoder.Next(1).has_value()) << key.dom;
    }
  }
}

TEST(PcControlCodesTest, TheWindowGivesTheCodeOfCtrlAndTheKey) {
  const CodePage page = MakeDefaultCodePage();
  for (const ControlKey& key : ControlKeys()) {
    WindowKeyboard keyboard(page);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    // SDL's key codes of these keys are their ASCII characters.
    event.key.keysym.sym = static_cast<SDL_Keycode>(key.usKey);
    event.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    event.key.keysym.mod = KMOD_LCTRL;
    keyboard.Take(event);
    keyboard.EndOfBatch();
    EXPECT_EQ(Describe(keyboard.Next()), Expected(key.code)) << key.dom;
    EXPECT_FALSE(keyboard.Next().has_value()) << key.dom;
  }
}

TEST(PcControlCodesTest, ThePageGivesTheCodeOfCtrlAndTheKey) {
  const CodePage page = MakeDefaultCodePage();
  for (const ControlKey& key : ControlKeys()) {
    const std::string typed = key.usKey == U'\r' ? "Enter" : std::string(1, static_cast<char>(key.usKey));
    DomKeyEvent event{typed, key.dom, false, false, true, false};
    EXPECT_EQ(Describe(PcKeyFromDom(event, page)), Expected(key.code)) << key.dom;
    // Shifted, as Ctrl-^ and Ctrl-_ are typed on a US keyboard.
    event.shift = true;
    EXPECT_EQ(Describe(PcKeyFromDom(event, page)), Expected(key.code)) << key.dom << " with Shift";
  }
}

}  // namespace
}  // namespace travo
