#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace travo::testing {

// Keys that arrive together once the program has waited `pause` virtual
// seconds with nothing left to read.
struct KeyBatch {
  double pause = 0;
  std::vector<PcKey> keys;
};

struct KeyScript {
  std::vector<KeyBatch> batches;
  double finalPause = 0;  // how long the program waits after the last key before the screen is taken
  std::string error;      // empty when the text was read
};

// Reads the `keys` file of a screen case: plain text types its characters,
// <Name> presses a named key (<Enter>, <F10>, <Alt-C>, <Ctrl-Left>, ...),
// <Wait 2.5> lets virtual time pass, whitespace separates and # comments.
KeyScript ParseKeyScript(std::string_view text);

}  // namespace travo::testing
