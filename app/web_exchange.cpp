/*
 * Serves the converter commands that the page has queued. Each round asks for the length of the
 * next request, takes its text into a buffer of that size, runs it and reports status, output and
 * errors back, until the page answers that none is left.
 */
#include "app/web_exchange.h"

#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_command.h"
#include "platform/posix/posix_host_files.h"

// A request is the command line after "travo", one argument a line.
// clang-format off
EM_JS(int, travo_page_exchange_length, (), {
  const text = Module.page.peekExchange();
  return text === null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, travo_page_take_exchange, (char* buffer, int size), {
  stringToUTF8(Module.page.takeExchange(), buffer, size);
});
EM_JS(void, travo_page_exchange_done, (int status, const char* out, const char* err), {
  Module.page.exchangeDone(status, UTF8ToString(out), UTF8ToString(err));
});
// clang-format on

namespace travo {
namespace {

// The page's lists are on C:.
constexpr const char* kFolder = "/drives/C";

// Splits at line ends: "import\nwords.txt\n" gives two words, the last line end adding none, but
// an empty line in between gives an empty word.
std::vector<std::string> Arguments(std::string_view lines) {
  std::vector<std::string> words;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    words.emplace_back(lines.substr(0, end));
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  return words;
}

}  // namespace

void ServePageExchanges(const char* codePage) {
  for (int length = travo_page_exchange_length(); length >= 0; length = travo_page_exchange_length()) {
    // One byte more than the length, for the zero that stringToUTF8 writes at the end; the resize
    // below takes it off again.
    std::string lines(static_cast<std::size_t>(length) + 1, '\0');
    travo_page_take_exchange(lines.data(), length + 1);
    lines.resize(static_cast<std::size_t>(length));
    const std::vector<std::string> words = Arguments(lines);
    CommandOutput output;
    // Stays 2 for a request that is refused; the page is told of that one too.
    int status = 2;
    if (!words.empty() && IsExchangeCommand(words.front())) {
      PosixHostFiles files;
      status = RunExchangeCommand(words, kFolder, files, output, codePage);
    } else {
      output.err = "not a command of the page\n";
    }
    travo_page_exchange_done(status, output.out.c_str(), output.err.c_str());
  }
}

}  // namespace travo
