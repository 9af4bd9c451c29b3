#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace travo::stress {

struct KeyStreamOptions {
  std::uint64_t keys = 100000;
  std::uint64_t seed = 1;
  // The machine's code page; under any but 437 half the letters typed are
  // bytes above 127, the page's own letters among them.
  int codePage = 437;
  bool verbose = false;
};

struct KeyStreamReport {
  std::uint64_t keysSent = 0;
  std::uint64_t programRuns = 0;
  std::uint64_t restoreProbes = 0;
  std::uint64_t idlePeriods = 0;
  std::uint64_t heldRuns = 0;  // a hot key pressed past the deepest window
  std::uint64_t floods = 0;    // thousands of keys typed ahead at once
  double virtualSeconds = 0;
  // How many keys were sent while each screen or window was showing.
  std::map<std::string, std::uint64_t> keysPerScreen;
  std::string failure;  // empty when every invariant held
};

// Runs the whole program on the virtual platform with a seeded stream of
// random keys and checks the invariants after every key.
KeyStreamReport RunKeyStream(const KeyStreamOptions& options);

}  // namespace travo::stress
