#include "travo/setup_options.h"

namespace travo {

void SetupOptions(System&) {}

}  // namespace travo
