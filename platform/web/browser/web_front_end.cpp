#include "platform/web/browser/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/posix/system_clock.h"
#include "platform/web/dom_key.h"
#include "platform/web/screen_text.h"

// The page's side is Module.page (web/travo-page.js).
// clang-format off
EM_JS(void, travo_page_draw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
  Module.page.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
});
EM_JS(void, travo_page_set_text, (const char* utf8), { Module.page.setText(UTF8ToString(utf8)); });
EM_JS(int, travo_page_next_key, (char* buffer, int size), {
  const event = Module.page.nextKey();
  if (!event) return -1;
  stringToUTF8(event.key + "\t" + event.code, buffer, size);
  return event.flags;
});
EM_JS(int, travo_page_locks, (), { return Module.page.locks(); });
EM_JS(void, travo_page_bell, (), { Module.page.bell(); });
EM_ASYNC_JS(void, travo_page_wait, (double milliseconds, int endOnKey), {
  await Module.page.wait(milliseconds, endOnKey != 0);
});
// clang-format on

namespace travo {
namespace {

// The page's flags of a key event and of the lock state.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kAltGraph = 8, kNumLock = 16, kCapsLock = 32;

}  // namespace

WebFrontEnd::WebFrontEnd(const PcFont& font, const CodePage& page, std::function<void()> betweenWaits)
    : page_(page),
      renderer_(font),
      betweenWaits_(std::move(betweenWaits)),
      openedAt_(SystemClock::Monotonic()) {}

void WebFrontEnd::Present() { Draw(); }

void WebFrontEnd::Draw() {
  const PixelRect changed = renderer_.Render(video_, BlinkPhaseAt(SystemClock::Monotonic() - openedAt_));
  if (!changed.Empty()) {
    staging_.resize(static_cast<std::size_t>(changed.width * changed.height * 4));
    std::uint8_t* out = staging_.data();
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
      for (int x = changed.x; x < changed.x + changed.width; ++x) {
        const std::uint32_t pixel = renderer_.PixelAt(x, y);
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
        *out++ = 0xFF;
      }
    }
    travo_page_draw(staging_.data(), changed.x, changed.y, changed.width, changed.height);
    std::string text = ScreenText(video_, page_);
    if (text != shownText_) {
      shownText_ = std::move(text);
      travo_page_set_text(shownText_.c_str());
    }
  }
}

void WebFrontEnd::TakeEvents() {
  std::array<char, 256> buffer{};
  for (;;) {
    const int flags = travo_page_next_key(buffer.data(), static_cast<int>(buffer.size()));
    if (flags < 0) return;
    const std::string_view both(buffer.data());
    const std::size_t tab = both.find('\t');
    DomKeyEvent event;
    event.key = std::string(both.substr(0, tab));
    event.code = tab == std::string_view::npos ? std::string() : std::string(both.substr(tab + 1));
    event.shift = (flags & kShift) != 0;
    event.alt = (flags & kAlt) != 0;
    event.ctrl = (flags & kCtrl) != 0;
    event.altGraph = (flags & kAltGraph) != 0;
    if (auto key = PcKeyFromDom(event, page_)) keys_.Push(std::move(*key));
  }
}

std::optional<PcKey> WebFrontEnd::ReadKeyNoWait() {
  Draw();
  TakeEvents();
  std::optional<PcKey> key = keys_.Pop();
  if (key) ++keysRead_;
  return key;
}

LockState WebFrontEnd::Locks() {
  const int flags = travo_page_locks();
  return {(flags & kNumLock) != 0, (flags & kCapsLock) != 0, (flags & kAlt) != 0};
}

void WebFrontEnd::Wait(double deadline, bool endOnKey) {
  for (;;) {
    if (betweenWaits_) betweenWaits_();
    TakeEvents();
    Draw();
    const double now = SystemClock::Monotonic();
    if (now >= deadline || (endOnKey && !keys_.Empty())) return;
    double wake = deadline;
    if (VgaRenderer::Animated(video_)) wake = std::min(wake, openedAt_ + NextBlinkChange(now - openedAt_));
    // Rounded up: waking a little early would only wait again at once.
    travo_page_wait(std::clamp(std::ceil((wake - now) * 1000), 0.0, 3600000.0), endOnKey ? 1 : 0);
  }
}

void WebFrontEnd::WaitForInput(double deadline) { Wait(deadline, true); }

void WebFrontEnd::WaitUntil(double deadline) { Wait(deadline, false); }

void WebFrontEnd::Bell() { travo_page_bell(); }

}  // namespace travo
