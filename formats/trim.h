#pragma once

#include <string_view>

namespace travo {

// The text without its trailing blanks (entries are padded with blanks to 16).
constexpr std::string_view TrimTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace travo
