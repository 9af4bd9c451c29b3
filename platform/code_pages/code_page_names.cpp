#include "platform/code_pages/code_page_names.h"

#include <algorithm>

namespace travo {

bool IsCodePageNumber(int number) {
  return std::any_of(kCodePages.begin(), kCodePages.end(),
                     [number](const CodePageName& page) { return page.number == number; });
}

std::string DescribeCodePages() {
  std::string text;
  for (const CodePageName& page : kCodePages) {
    text += "  " + std::to_string(page.number) + "  ";
    text += page.languages;
    text += '\n';
  }
  return text;
}

}  // namespace travo
