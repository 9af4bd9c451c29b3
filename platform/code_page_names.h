#pragma once

#include <array>
#include <string>
#include <string_view>

namespace travo {

struct CodePageName {
  int number;
  std::string_view languages;
};

// The code pages the program can be switched to, 437 (the default) first.
inline constexpr int kDefaultCodePage = 437;
inline constexpr std::array<CodePageName, 9> kCodePages = {{
    {437, "English (United States), the default"},
    {737, "Greek"},
    {850, "Western Europe: Dutch, French, German, Italian, Spanish, Swedish ..."},
    {852, "Central Europe: Czech, Croatian, Hungarian, Polish, Slovak, Slovene ..."},
    {857, "Turkish"},
    {860, "Portuguese"},
    {863, "French (Canada)"},
    {865, "Nordic: Danish, Norwegian"},
    {866, "Cyrillic: Russian, Bulgarian"},
}};

bool IsCodePageNumber(int number);

// One line for each code page, "  866  Cyrillic: Russian, Bulgarian", each
// ending in a newline: for --help, the manual page and the README.
std::string DescribeCodePages();

}  // namespace travo
