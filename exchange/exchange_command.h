#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace travo {

// True for the first arguments that make the program a converter: "import"
// and "export". They run without a terminal.
bool IsExchangeCommand(std::string_view firstArgument);

struct CommandOutput {
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Runs "import ..." or "export ..." (`arguments` begin with the word) with
// relative paths taken from `folder`, every file reached through `files`
// (whose standard input is read for the file "-"). Returns the exit status:
// 0 done, 1 a problem of the data (nothing written), 2 the command cannot run.
// The code page is --codepage's, else `codePageVariable` (TRAVO_CODEPAGE's
// value, null when not set), else 437.
int RunExchangeCommand(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                       HostFiles& files, CommandOutput& output, const char* codePageVariable = nullptr);

// RunExchangeCommand for main(): the command line (`arguments` begin with
// "import" or "export"), the current folder, the standard streams.
int RunExchangeMain(const std::vector<std::string>& arguments, HostFiles& files);

}  // namespace travo
