#include "platform/code_pages/code_page_setting.h"

#include <string_view>

#include "platform/code_pages/code_page_names.h"

namespace travo {
namespace {

constexpr std::string_view kOption = "--codepage";

// The number `text` names exactly ("866"), or 0.
int CodePageNumber(std::string_view text) {
  for (const CodePageName& page : kCodePages) {
    if (text == std::to_string(page.number)) return page.number;
  }
  return 0;
}

std::string Refusal(std::string_view where, std::string_view value) {
  return std::string(where) + ": \"" + std::string(value) +
         "\" is not a code page the program knows; use one of:\n" + DescribeCodePages();
}

}  // namespace

CodePageSetting ParseCodePageSetting(const std::vector<std::string>& arguments,
                                     const char* environmentValue) {
  CodePageSetting setting;
  bool given = false;
  std::string value;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == kOption) {
      if (i + 1 == arguments.size()) {
        setting.problem = std::string(kOption) + " needs a number; use one of:\n" + DescribeCodePages();
        return setting;
      }
      given = true;
      value = arguments[++i];
    } else if (argument.substr(0, kOption.size() + 1) == std::string(kOption) + "=") {
      given = true;
      value = argument.substr(kOption.size() + 1);
    } else {
      setting.otherArguments.emplace_back(argument);
    }
  }
  if (given) {
    setting.number = CodePageNumber(value);
    if (setting.number == 0) setting.problem = Refusal(kOption, value);
    return setting;
  }
  if (environmentValue != nullptr && *environmentValue != '\0') {
    setting.number = CodePageNumber(environmentValue);
    if (setting.number == 0) setting.problem = Refusal("TRAVO_CODEPAGE", environmentValue);
    return setting;
  }
  setting.number = kDefaultCodePage;
  return setting;
}

}  // namespace travo
