// Colour files edited by hand: whatever is read is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/colour_file_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travo::ColourFileValues read;
  travo::ApplyColourFileText(read, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = travo::ColourFileText(read, travo::kColourFileSlots - 1);
  // Values the reader never gives, so that a number lost on the way shows.
  travo::ColourFileValues again;
  again.screen.fill(-12345);
  for (auto& slot : again.slots) slot.fill(-12345);
  travo::ApplyColourFileText(again, written);
  if (again.screen != read.screen || again.slots != read.slots) std::abort();
  return 0;
}
