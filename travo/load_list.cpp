#include "travo/load_list.h"

namespace travo {

void LoadList(System&, std::int16_t) {}

}  // namespace travo
