// Colour files edited by hand.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "travo/options/colour_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travo::ColourScheme scheme;
  travo::ApplyColourFileText(scheme, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
