#pragma once

#include <string>
#include <string_view>

namespace travo {

// Upper case of the ASCII letters only: the letters above 127 stay as typed,
// as file names and the system's own comparisons want them.
constexpr int UpperAscii(int code) { return code >= 'a' && code <= 'z' ? code - 32 : code; }
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

template <class Character>
constexpr bool IsAsciiLetter(Character c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

}  // namespace travo
