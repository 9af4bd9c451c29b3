#include "travo/alt_keys.h"

namespace travo {

void ListAltKeyFiles(System&) {}
void LoadAltKeyTable(System&) {}

}  // namespace travo
