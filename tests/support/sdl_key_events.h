#pragma once

#include <SDL.h>

namespace travo::testing {

// Queues a key as SDL delivers one: the key event and, for a key that types,
// the text it types.
void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, const char* text = nullptr);

}  // namespace travo::testing
