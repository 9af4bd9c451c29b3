#include "platform/window/window_keyboard.h"

#include <array>
#include <string_view>

#include "platform/code_pages/cp437.h"
#include "platform/code_pages/unicode_nfc.h"
#include "platform/keys/pc_key_codes.h"

namespace travo {
namespace {

// The character a key bears on a US keyboard, by its position; Alt
// combinations are scan codes, which belong to the key, not to its label.
char32_t UsCharacterOf(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char32_t>(U'a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char32_t>(U'1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return U'0';
    case SDL_SCANCODE_MINUS: return U'-';
    case SDL_SCANCODE_EQUALS: return U'=';
    case SDL_SCANCODE_LEFTBRACKET: return U'[';
    case SDL_SCANCODE_RIGHTBRACKET: return U']';
    case SDL_SCANCODE_BACKSLASH: return U'\\';
    case SDL_SCANCODE_SEMICOLON: return U';';
    case SDL_SCANCODE_APOSTROPHE: return U'\'';
    case SDL_SCANCODE_GRAVE: return U'`';
    case SDL_SCANCODE_COMMA: return U',';
    case SDL_SCANCODE_PERIOD: return U'.';
    case SDL_SCANCODE_SLASH: return U'/';
    case SDL_SCANCODE_SPACE: return U' ';
    default: return 0;
  }
}

// Alt with a letter goes by the letter the layout puts on the key (Alt-M is
// the key marked M); the other keys by their position.
char32_t AltCharacterOf(const SDL_Keysym& keysym) {
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return static_cast<char32_t>(keysym.sym);
  return UsCharacterOf(keysym.scancode);
}

std::optional<NavigationKey> NavigationOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_HOME: return NavigationKey::kHome;
    case SDLK_UP: return NavigationKey::kUp;
    case SDLK_PAGEUP: return NavigationKey::kPageUp;
    case SDLK_LEFT: return NavigationKey::kLeft;
    case SDLK_RIGHT: return NavigationKey::kRight;
    case SDLK_END: return NavigationKey::kEnd;
    case SDLK_DOWN: return NavigationKey::kDown;
    case SDLK_PAGEDOWN: return NavigationKey::kPageDown;
    case SDLK_INSERT: return NavigationKey::kInsert;
    case SDLK_DELETE: return NavigationKey::kDelete;
    default: return std::nullopt;
  }
}

struct KeypadKey {
  SDL_Keycode sym;
  char32_t digit;
  NavigationKey navigation;
};

constexpr std::array<KeypadKey, 11> kKeypad = {{
    {SDLK_KP_7, U'7', NavigationKey::kHome},
    {SDLK_KP_8, U'8', NavigationKey::kUp},
    {SDLK_KP_9, U'9', NavigationKey::kPageUp},
    {SDLK_KP_4, U'4', NavigationKey::kLeft},
    {SDLK_KP_5, U'5', NavigationKey::kCentre},
    {SDLK_KP_6, U'6', NavigationKey::kRight},
    {SDLK_KP_1, U'1', NavigationKey::kEnd},
    {SDLK_KP_2, U'2', NavigationKey::kDown},
    {SDLK_KP_3, U'3', NavigationKey::kPageDown},
    {SDLK_KP_0, U'0', NavigationKey::kInsert},
    {SDLK_KP_PERIOD, U'.', NavigationKey::kDelete},
}};

char32_t KeypadOperatorOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_DIVIDE: return U'/';
    case SDLK_KP_MULTIPLY: return U'*';
    case SDLK_KP_MINUS: return U'-';
    case SDLK_KP_PLUS: return U'+';
    case SDLK_KP_ENTER: return U'\r';
    default: return 0;
  }
}

// Keys that only ever come as key events, by the character they stand for.
char32_t ControlCharacterOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2: return U'\r';
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return U'\t';
    default: return 0;
  }
}

bool IsRightAltAlone(SDL_Keymod modifiers) {
  return (modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_LALT) == 0;
}

}  // namespace

LockState WindowKeyboard::LocksOf(SDL_Keymod modifiers) {
  return {(modifiers & KMOD_NUM) != 0, (modifiers & KMOD_CAPS) != 0, (modifiers & KMOD_ALT) != 0};
}

void WindowKeyboard::Take(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    const std::size_t before = keys_.size();
    SettlePending();
    TakeKeyDown(event.key.keysym);
    // A key of its own since the text: a mark no longer composes with it.
    if (keys_.size() != before) lastText_ = 0;
  } else if (event.type == SDL_TEXTINPUT) {
    TakeText(event.text.text);
  }
}

void WindowKeyboard::EndOfBatch() { SettlePending(); }

std::optional<PcKey> WindowKeyboard::Next() {
  if (keys_.empty()) return std::nullopt;
  PcKey key = std::move(keys_.front());
  keys_.pop_front();
  if (keys_.empty()) lastText_ = 0;
  return key;
}

void WindowKeyboard::SettlePending() {
  if (pendingRightAlt_) keys_.push_back(std::move(*pendingRightAlt_));
  pendingRightAlt_.reset();
}

void WindowKeyboard::TakeKeyDown(const SDL_Keysym& keysym) {
  dropNextText_ = false;
  const auto modifiers = static_cast<SDL_Keymod>(keysym.mod);
  // AltGr that reports itself as such types characters and is no Alt.
  const bool altGr = (modifiers & KMOD_MODE) != 0;
  const Modifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_ALT) != 0 && !altGr,
                       (modifiers & KMOD_CTRL) != 0 && !altGr};
  const SDL_Keycode sym = keysym.sym;

  for (const KeypadKey& key : kKeypad) {
    if (key.sym != sym) continue;
    // As on a PC, Shift turns the keypad the other way for as long as it is held.
    const bool digits = ((modifiers & KMOD_NUM) != 0) != held.shift;
    if (digits && !held.alt && !held.ctrl) {
      keys_.push_back(CharacterKey(static_cast<std::uint8_t>(key.digit)));
    } else {
      keys_.push_back(NavigationPcKey(key.navigation, {false, held.alt, held.ctrl}));
    }
    dropNextText_ = true;
    return;
  }
  if (const char32_t c = KeypadOperatorOf(sym); c != 0) {
    if (auto key = CharacterPcKey(c, held, page_)) keys_.push_back(std::move(*key));
    dropNextText_ = true;
    return;
  }
  if (const auto navigation = NavigationOf(sym)) {
    keys_.push_back(NavigationPcKey(*navigation, held));
    return;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    keys_.push_back(FunctionPcKey(static_cast<int>(sym - SDLK_F1) + 1, held));
    return;
  }
  if (const char32_t c = ControlCharacterOf(sym); c != 0) {
    if (c == U'\t' && held.shift && !held.alt && !held.ctrl) {
      keys_.push_back(ExtendedKey(15));  // Shift-Tab
    } else if (auto key = CharacterPcKey(c, held, page_)) {
      keys_.push_back(std::move(*key));
    }
    return;
  }
  if (held.alt) {
    const char32_t c = AltCharacterOf(keysym);
    if (c == 0) return;
    auto key = CharacterPcKey(c, held, page_);
    if (!key) return;
    dropNextText_ = true;
    if (IsRightAltAlone(modifiers)) {
      pendingRightAlt_ = std::move(*key);
      pendingCharacter_ = c;
    } else {
      keys_.push_back(std::move(*key));
    }
    return;
  }
  // SDL names these keys by their ASCII character, as the PC's table does.
  if (held.ctrl && sym > 0 && sym < 0x80 && PcControlCode(static_cast<char32_t>(sym))) {
    if (auto key = CharacterPcKey(static_cast<char32_t>(sym), held, page_)) keys_.push_back(std::move(*key));
    dropNextText_ = true;
  }
  // Everything else (Pause and Break, Print Screen, the lock and shift keys)
  // means nothing to a PC program, and the printable keys come as text.
}

void WindowKeyboard::TakeText(const char* utf8) {
  std::string_view text(utf8);
  if (pendingRightAlt_) {
    const Utf8Step step = DecodeUtf8(text);
    const bool sameKey =
        step.kind == Utf8Step::Kind::kCharacter &&
        (step.codePoint == pendingCharacter_ ||
         (step.codePoint >= U'A' && step.codePoint <= U'Z' && (step.codePoint | 0x20) == pendingCharacter_));
    if (sameKey) {
      SettlePending();
      dropNextText_ = false;
      return;
    }
    // The right Alt is AltGr here: it typed a character.
    pendingRightAlt_.reset();
    dropNextText_ = false;
  }
  if (dropNextText_) {
    dropNextText_ = false;
    return;
  }
  // An input method may send a letter and its combining mark, together or one after the other.
  const std::string composed = ComposeNfc(text);
  text = composed;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (step.kind == Utf8Step::Kind::kCharacter) {
      std::optional<PcKey> key;
      if (IsCombiningMark(step.codePoint) && lastText_ != 0 && !keys_.empty()) {
        key = ComposedKey(lastText_, step.codePoint, page_);
        if (key) {
          keys_.back() = *key;
          lastText_ = ComposePair(lastText_, step.codePoint);
        }
      }
      if (!key) {
        key = CharacterPcKey(step.codePoint, {}, page_);
        if (key) keys_.push_back(std::move(*key));
        lastText_ = key ? step.codePoint : 0;
      }
    }
    text.remove_prefix(std::min(text.size(), std::max<std::size_t>(step.length, 1)));
  }
}

}  // namespace travo
