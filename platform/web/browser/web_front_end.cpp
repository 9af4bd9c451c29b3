#include "platform/web/browser/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/posix/system_clock.h"
#include "platform/web/dom_key.h"
#include "platform/web/screen_text.h"

// The page's side is Module.page (web/travo-page.js).
// clang-format off
EM_JS(void, travo_page_draw, (const std::uint8_t* rgba, int bytes, const std::int32_t* rects, int count), {
  Module.page.draw(HEAPU8.subarray(rgba, rgba + bytes), HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4));
});
EM_JS(void, travo_page_set_text, (const char* utf8, int length), {
  if (!Module.page.textDecoder) Module.page.textDecoder = new TextDecoder();
  Module.page.setText(Module.page.textDecoder.decode(HEAPU8.subarray(utf8, utf8 + length)));
});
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

// How long a program may run after a wait before a look at the keys draws.
constexpr double kBusyDrawSeconds = 0.05;

// The page's flags of a key event and of the lock state.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kAltGraph = 8, kNumLock = 16, kCapsLock = 32;

// The canvas's bytes (red, green, blue, opaque) of a part of the renderer's
// 0xRRGGBB picture, a pixel at a time as one little-endian word. It calls
// nothing and stays out of line, so the waits' unwinding leaves it a plain loop.
__attribute__((noinline)) std::uint8_t* CopyAsRgba(const std::uint32_t* picture, const PixelRect& part,
                                                   std::uint8_t* out) {
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::uint32_t* from = picture + static_cast<std::ptrdiff_t>(y) * VgaRenderer::kWidth + part.x;
    for (int x = 0; x < part.width; ++x) {
      const std::uint32_t pixel = from[x];
      const std::uint32_t rgba =
          0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
      std::memcpy(out, &rgba, sizeof rgba);
      out += sizeof rgba;
    }
  }
  return out;
}

}  // namespace

WebFrontEnd::WebFrontEnd(const PcFont& font, const CodePage& page, std::function<void()> betweenWaits)
    : page_(page),
      renderer_(font),
      betweenWaits_(std::move(betweenWaits)),
      openedAt_(SystemClock::Monotonic()) {}

void WebFrontEnd::Present() { Draw(); }

void WebFrontEnd::Draw() {
  const PixelRect changed = renderer_.Render(video_, BlinkPhaseAt(SystemClock::Monotonic() - openedAt_));
  if (changed.Empty()) return;
  // The changed rows apart (the clock and the marquee), in one call and one
  // message: the picture between them is not copied every second.
  std::size_t bytes = 0;
  rects_.clear();
  for (const PixelRect& part : renderer_.ChangedParts()) {
    bytes += static_cast<std::size_t>(part.width * part.height * 4);
    rects_.insert(rects_.end(), {part.x, part.y, part.width, part.height});
  }
  staging_.resize(bytes);
  std::uint8_t* out = staging_.data();
  for (const PixelRect& part : renderer_.ChangedParts())
    out = CopyAsRgba(renderer_.Pixels().data(), part, out);
  travo_page_draw(staging_.data(), static_cast<int>(bytes), rects_.data(),
                  static_cast<int>(rects_.size() / 4));
  // A blink or the cursor alone changes no text.
  if (textMade_ && std::memcmp(video_.Cells().data(), textCells_.data(), sizeof textCells_) == 0) return;
  textMade_ = true;
  textCells_ = video_.Cells();
  std::string text = ScreenText(video_, page_);
  if (text != shownText_) {
    shownText_ = std::move(text);
    travo_page_set_text(shownText_.data(), static_cast<int>(shownText_.size()));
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
  // Just after a wait the next wait draws, once for all the step changed; a
  // program busy for longer shows its screen as it goes.
  if (SystemClock::Monotonic() - wokeAt_ >= kBusyDrawSeconds) Draw();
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
    // The step's frame first: the page's requests (the unsaved work's look
    // reads files) come after it.
    Draw();
    if (betweenWaits_) betweenWaits_();
    TakeEvents();
    const double now = SystemClock::Monotonic();
    if (now >= deadline || (endOnKey && !keys_.Empty())) {
      wokeAt_ = now;
      return;
    }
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
