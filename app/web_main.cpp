// The trainer in a web page: the same program on the page's canvas, keys,
// Web Audio and IndexedDB drives (web/travo-page.js is the page's side).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/web_exchange.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/posix/disk_file_system.h"
#include "platform/posix/system_clock.h"
#include "platform/web/browser/browser_drives.h"
#include "platform/web/browser/browser_notes.h"
#include "platform/web/browser/page_memory.h"
#include "platform/web/browser/web_front_end.h"
#include "platform/web/flushing_file_system.h"
#include "platform/web/glyph_table.h"
#include "platform/web/web_speaker.h"
#include "travo/shell/start_up.h"

// clang-format off
EM_JS(void, travo_page_program_ended, (int status, const char* farewell), {
  Module.page.programEnded(status, UTF8ToString(farewell));
});
// clang-format on

namespace {

// Where the build puts the glyph table made from the window's fonts.
constexpr const char* kGlyphTablePath = "/travo/PC-GLYPHS.BIN";

// Through stdio: the page carries no iostreams.
std::string ReadWhole(const char* path) {
  std::string bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return bytes;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

// The page's query may ask for the monochrome screen ("?args=/M").
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const auto font = travo::FontFromGlyphTable(ReadWhole(kGlyphTablePath));
  if (!font) {
    travo_page_program_ended(2, "The page is incomplete: its font is missing. Reload it.");
    return 2;
  }
  // The glyph table is made for code page 437, so the page runs on it.
  const travo::CodePage page = travo::MakeDefaultCodePage();
  travo::WebFrontEnd frontEnd(*font, page, &travo::ServePageExchanges);
  travo::BrowserDrives::Mount();
  travo::SystemClock clock;
  travo::PageMemory memory;
  travo::DiskFileSystem drives(travo::BrowserDrives::Folders(), 'C');
  travo::FlushingFileSystem files(drives, [&frontEnd] {
    // The screen shows what the program drew before it waits for the browser's storage.
    frontEnd.Present();
    return travo::BrowserDrives::Flush();
  });
  travo::BrowserNotes notes(frontEnd);
  travo::WebSpeaker speaker(notes, &travo::SystemClock::Monotonic,
                            [&frontEnd](double deadline) { frontEnd.WaitUntil(deadline); });
  std::string farewell;
  const int status =
      travo::RunTrainer(travo::Platform{frontEnd, frontEnd, clock, speaker, files, memory, page},
                        CommandLine(argc, argv), &farewell);
  frontEnd.Present();
  travo_page_program_ended(status, farewell.c_str());
  return status;
}
