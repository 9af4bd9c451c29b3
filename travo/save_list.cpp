#include "travo/save_list.h"

namespace travo {

void SaveList(System&) {}

}  // namespace travo
