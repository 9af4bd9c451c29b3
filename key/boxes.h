#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace travo {

struct System;

// A one-line question with an entry field after the prompt.
void AskQuestion(System& sys, std::string& answer, std::string_view prompt, std::int16_t maxLen,
                 std::int16_t mode, std::int16_t& exitKey, std::int16_t drillMarker);
// A message that waits for one key; letters come back as capitals.
std::string AskKey(System& sys, std::string_view message);
// A message shown for `seconds` (0: until a key), or until a key is pressed.
void ShowNotice(System& sys, std::string_view message, double seconds);

}  // namespace travo
