// Alternate-key files edited by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "context/system.h"
#include "support/files_only_platform.h"
#include "travo/errors/error_handler.h"
#include "travo/users/alt_keys.h"

using travo::fuzzing::FilesOnlyPlatform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilesOnlyPlatform machine;
  machine.Files().ReplaceFile("KEYS.ALT", bytes);
  travo::System sys(machine.Parts());
  travo::ProgramState& state = sys.state;
  state.altFileNames[2] = "KEYS";
  state.altFileCount = 2;
  state.options[8] = 2;
  // A table in force before: a failed load must not leave it half replaced.
  state.altKeyCount = 20;
  for (auto& entry : state.altKeyTable) entry = {300, 300};
  bool failed = false;
  try {
    travo::LoadAltKeyTable(sys);
  } catch (const travo::BackToMainMenu&) {
    failed = true;
  }
  if (state.altKeyCount < 0 || state.altKeyCount > 20) std::abort();
  if (failed && state.altKeyCount != 0) std::abort();
  for (int i = 1; i <= state.altKeyCount; ++i) {
    const travo::AltKeyEntry& entry = state.altKeyTable[static_cast<std::size_t>(i)];
    if (entry.scan < 0 || entry.scan > 255 || entry.code < 0 || entry.code > 255) std::abort();
  }
  return 0;
}
