#include "platform/web/browser/browser_notes.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, travo_page_play, (double delay, double frequency, double seconds), {
  Module.page.playNote(delay, frequency, seconds);
});
EM_JS(void, travo_page_stop_notes, (), { Module.page.stopNotes(); });
// clang-format on

namespace travo {

void BrowserNotes::Play(double delaySeconds, double frequency, double seconds) {
  display_.Present();
  travo_page_play(delaySeconds, frequency, seconds);
}

void BrowserNotes::StopAll() { travo_page_stop_notes(); }

}  // namespace travo
