// `travo import` and `travo export` for the page's import and export
// controls, called from the page while the program waits.
#include <emscripten.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "travo/exchange_command.h"

namespace {

void WriteText(const char* path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

}  // namespace

// `arguments` as the command line has them after "travo", one a line;
// relative paths are taken from `folder`. What the command prints goes to
// the files `outPath` and `errPath`. Returns the command's exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int travo_exchange(const char* arguments, const char* folder,
                                                   const char* outPath, const char* errPath) {
  std::vector<std::string> words;
  std::string_view rest(arguments);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    words.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (words.empty() || !travo::IsExchangeCommand(words.front())) return 2;
  travo::CommandOutput output;
  const int status = travo::RunExchangeCommand(words, folder, output);
  WriteText(outPath, output.out);
  WriteText(errPath, output.err);
  return status;
}
