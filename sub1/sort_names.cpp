#include "sub1/sort_names.h"

#include <algorithm>
#include <utility>

namespace travo {

void SortNames(std::vector<std::string>& table, int count) {
  count = std::min(count, static_cast<int>(table.size()) - 1);
  // std::string compares through char_traits<char>, which orders bytes as unsigned values.
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= count - gap; ++i) {
      for (int j = i; j >= 1; j -= gap) {
        if (table[j] <= table[j + gap]) break;
        std::swap(table[j], table[j + gap]);
      }
    }
  }
}

}  // namespace travo
