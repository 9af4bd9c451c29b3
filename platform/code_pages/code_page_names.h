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
inline constexpr std::array<CodePageName, 14> kCodePages = {{
    {437, "English (United States), the default"},
    {737, "Greek"},
    {775, "Baltic: Estonian, Latvian, Lithuanian"},
    {850, "Western Europe: Dutch, French, German, Italian, Spanish, Swedish ..."},
    {852, "Central Europe: Czech, Croatian, Hungarian, Polish, Romanian, Slovak ..."},
    {855, "Cyrillic: Serbian, Macedonian, Bulgarian, Belarusian"},
    {857, "Turkish"},
    {858, "Western Europe as 850, with the euro sign"},
    {860, "Portuguese"},
    {863, "French (Canada)"},
    {865, "Nordic: Danish, Norwegian"},
    {866, "Cyrillic: Russian, Bulgarian"},
    {869, "Greek: the later PC page"},
    {1125, "Ukrainian"},
}};

bool IsCodePageNumber(int number);

// One line for each code page, "  866  Cyrillic: Russian, Bulgarian", each
// ending in a newline: for --help, the manual page and the README.
std::string DescribeCodePages();

}  // namespace travo
