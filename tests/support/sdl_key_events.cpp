#include "support/sdl_key_events.h"

#include <cstring>

namespace travo::testing {

void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, const char* text) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
  if (text != nullptr) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    SDL_PushEvent(&typed);
  }
}

}  // namespace travo::testing
