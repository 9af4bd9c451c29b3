#pragma once

#include <string>
#include <vector>

namespace travo {

// The code page asked for, and the arguments without the setting.
struct CodePageSetting {
  int number = 0;       // 0 when the setting was refused
  std::string problem;  // the usage error, naming every code page
  std::vector<std::string> otherArguments;
};

// `--codepage N` or `--codepage=N` among the arguments (the last one wins),
// else TRAVO_CODEPAGE's value (`environmentValue`, null or empty when not
// set), else 437. A number that is not one of kCodePages is refused; the
// caller ends with status 2.
CodePageSetting ParseCodePageSetting(const std::vector<std::string>& arguments, const char* environmentValue);

}  // namespace travo
