#include "travo/flash_speed.h"

namespace travo {

void ChangeFlashSpeed(System&, std::int16_t) {}

}  // namespace travo
