// The trainer in a web page: the same program on the page's canvas, keys,
// Web Audio and IndexedDB drives (web/travo-page.js is the page's side).
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/web_exchange.h"
#include "context/system.h"
#include "platform/code_pages/code_page.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/code_page_setting.h"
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
#include "travo/shell/close_request.h"
#include "travo/shell/start_up.h"

// clang-format off
EM_JS(void, travo_page_program_ended, (int status, const char* farewell), {
  Module.page.programEnded(status, UTF8ToString(farewell));
});
EM_JS(void, travo_page_unsaved, (int unsaved), { Module.page.setUnsaved(unsaved !== 0); });
EM_JS(void, travo_page_code_page, (int number, const char* choices, const char* problem), {
  Module.page.codePageChosen(number, UTF8ToString(choices), UTF8ToString(problem));
});
// clang-format on

namespace {

// Tells the page whether closing it now would lose work, so that it asks
// first, as the window's close button does. Looked at after each key the
// program read, once it waits again, and every second besides: telling
// reads the profile's file.
class UnsavedWatch {
 public:
  void Look(travo::System& sys, std::uint64_t keysRead, double now) {
    if (keysRead == keysSeen_ && now - lookedAt_ < kEverySeconds) return;
    keysSeen_ = keysRead;
    lookedAt_ = now;
    const bool unsaved = travo::HasUnsavedWork(sys);
    if (told_ && unsaved == unsaved_) return;
    told_ = true;
    unsaved_ = unsaved;
    travo_page_unsaved(unsaved ? 1 : 0);
  }

 private:
  static constexpr double kEverySeconds = 1;
  std::uint64_t keysSeen_ = 0;
  double lookedAt_ = -kEverySeconds;
  bool told_ = false;
  bool unsaved_ = false;
};

// Where the build puts the glyph tables made from the window's fonts.
constexpr const char* kGlyphTableFolder = "/travo/";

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
std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += argument;
  }
  return line;
}

// The code pages for the page's control, "866\tCyrillic: Russian, Bulgarian" a line.
std::string CodePageChoices() {
  std::string lines;
  for (const travo::CodePageName& name : travo::kCodePages) {
    lines += std::to_string(name.number) + '\t' + std::string(name.languages) + '\n';
  }
  return lines;
}

// The code page the page asked for ("--codepage N", from "?codepage=N" or the
// page's control), or 437 when it names none the program knows: the page says so.
travo::CodePage ChosenCodePage(const travo::CodePageSetting& setting) {
  std::string problem = setting.problem;
  if (setting.number != 0) {
    if (auto page = travo::MakeCodePage(setting.number, problem)) {
      travo_page_code_page(page->Number(), CodePageChoices().c_str(), "");
      return *std::move(page);
    }
  }
  travo_page_code_page(travo::kDefaultCodePage, CodePageChoices().c_str(), problem.c_str());
  return travo::MakeDefaultCodePage();
}

}  // namespace

int main(int argc, char** argv) {
  const travo::CodePageSetting setting =
      travo::ParseCodePageSetting(std::vector<std::string>(argv + 1, argv + argc), nullptr);
  const travo::CodePage page = ChosenCodePage(setting);
  const std::string glyphTable = kGlyphTableFolder + travo::GlyphTableName(page.Number());
  const auto font = travo::FontFromGlyphTable(ReadWhole(glyphTable.c_str()));
  if (!font) {
    travo_page_program_ended(2, "The page is incomplete: its font is missing. Reload it.");
    return 2;
  }
  // `travo import` and `travo export` in the page convert through its code page.
  const std::string codePageNumber = std::to_string(page.Number());
  travo::System* system = nullptr;  // once the program's system exists
  UnsavedWatch unsavedWatch;
  travo::WebFrontEnd frontEnd(*font, page, [&codePageNumber, &system, &unsavedWatch, &frontEnd] {
    travo::ServePageExchanges(codePageNumber.c_str());
    if (system != nullptr) unsavedWatch.Look(*system, frontEnd.KeysRead(), travo::SystemClock::Monotonic());
  });
  travo::BrowserDrives::Mount();
  travo::SystemClock clock;
  travo::PageMemory memory;
  travo::DiskFileSystem drives(travo::BrowserDrives::Folders(), 'C');
  drives.UseCodePage(page);
  travo::FlushingFileSystem files(drives, [&frontEnd] {
    // The screen shows what the program drew before it waits for the browser's storage.
    frontEnd.Present();
    return travo::BrowserDrives::Flush();
  });
  travo::BrowserNotes notes(frontEnd);
  travo::WebSpeaker speaker(notes, &travo::SystemClock::Monotonic,
                            [&frontEnd](double deadline) { frontEnd.WaitUntil(deadline); });
  std::string farewell;
  travo::System sys(travo::Platform{frontEnd, frontEnd, clock, speaker, files, memory, page});
  system = &sys;
  const int status = travo::RunTrainer(sys, CommandLine(setting.otherArguments), &farewell);
  system = nullptr;
  frontEnd.Present();
  travo_page_program_ended(status, farewell.c_str());
  return status;
}
