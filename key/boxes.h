#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "key/edit_line.h"
#include "key/key_press.h"

namespace travo {

struct System;

// A one-line question with an entry field after the prompt.
void AskQuestion(System& sys, std::string& answer, std::string_view prompt, std::int16_t maxLen,
                 EditMode mode, ExitKey& exitKey, bool inDrill = false);
// The same for callers that go on only when the field was not left with Esc:
// the answer, or nothing after Esc.
std::optional<std::string> Ask(System& sys, std::string_view prompt, std::int16_t maxLen, EditMode mode,
                               bool inDrill = false);
// A message that waits for one key; letters come back as capitals.
KeyPress AskKey(System& sys, std::string_view message);
// A message shown for `seconds` (0: until a key), or until a key is pressed.
void ShowNotice(System& sys, std::string_view message, double seconds);

}  // namespace travo
