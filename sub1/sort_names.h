#pragma once

#include <string>
#include <vector>

namespace travo {

// Shell sort with halving gaps of entries 1 to `count` of `table` (entry 0 is
// not used), ascending by unsigned byte value; a prefix sorts first. Equal
// entries keep no particular order.
void SortNames(std::vector<std::string>& table, int count);

}  // namespace travo
