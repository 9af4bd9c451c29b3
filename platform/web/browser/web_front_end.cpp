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
EM_JS(void, travo_page_draw, (const std::uint8_t* frame, int bytes), {
  Module.page.draw(HEAPU8.subarray(frame, frame + bytes));
});
EM_JS(void, travo_page_set_rows, (int changed, const char* utf8, int length), {
  if (!Module.page.textDecoder) Module.page.textDecoder = new TextDecoder();
  Module.page.setRows(changed, Module.page.textDecoder.decode(HEAPU8.subarray(utf8, utf8 + length)));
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

// The palette's colours differ in the top two bits of some component, so
// those six bits name a pixel's colour.
constexpr std::size_t PaletteKey(std::uint32_t pixel) {
  return ((pixel >> 22 & 3u) << 4) | ((pixel >> 14 & 3u) << 2) | (pixel >> 6 & 3u);
}

constexpr std::array<std::uint8_t, 64> kColourOfKey = [] {
  std::array<std::uint8_t, 64> colours{};
  for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour)
    colours[PaletteKey(kVgaPalette[colour])] = static_cast<std::uint8_t>(colour);
  return colours;
}();
static_assert(
    [] {
      for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour) {
        if (kColourOfKey[PaletteKey(kVgaPalette[colour])] != colour) return false;
      }
      return true;
    }(),
    "two colours of the palette share a key");

// The palette as the canvas's bytes (red, green, blue, opaque) read as one little-endian word.
constexpr std::array<std::uint32_t, 16> kCanvasPalette = [] {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour) {
    const std::uint32_t pixel = kVgaPalette[colour];
    colours[colour] = 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
  }
  return colours;
}();

// A part of the renderer's picture as a byte a pixel, its palette colour: a
// quarter of the canvas's bytes to copy and send. It calls nothing and stays
// out of line, so the waits' unwinding leaves it a plain loop.
__attribute__((noinline)) std::uint8_t* CopyAsColours(const std::uint32_t* picture, const PixelRect& part,
                                                      std::uint8_t* out) {
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::uint32_t* from = picture + static_cast<std::ptrdiff_t>(y) * VgaRenderer::kWidth + part.x;
    for (int x = 0; x < part.width; ++x) *out++ = kColourOfKey[PaletteKey(from[x])];
  }
  return out;
}

std::uint8_t* PutWord(std::uint8_t* out, std::uint32_t word) {
  std::memcpy(out, &word, sizeof word);
  return out + sizeof word;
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
  // message: the picture between them is not copied every second. The frame
  // is its number of parts, the palette, each part's x, y, width and height,
  // as 32-bit words, then the parts' pixels, a colour's byte each.
  const std::vector<PixelRect>& parts = renderer_.ChangedParts();
  std::size_t bytes = (1 + kCanvasPalette.size() + 4 * parts.size()) * 4;
  for (const PixelRect& part : parts) bytes += static_cast<std::size_t>(part.width * part.height);
  staging_.resize(bytes);
  std::uint8_t* out = PutWord(staging_.data(), static_cast<std::uint32_t>(parts.size()));
  for (const std::uint32_t colour : kCanvasPalette) out = PutWord(out, colour);
  for (const PixelRect& part : parts) {
    for (const int value : {part.x, part.y, part.width, part.height})
      out = PutWord(out, static_cast<std::uint32_t>(value));
  }
  for (const PixelRect& part : parts) out = CopyAsColours(renderer_.Pixels().data(), part, out);
  travo_page_draw(staging_.data(), static_cast<int>(bytes));
  // Only the rows whose text changed, the marquee's alone at most steps.
  if (const std::uint32_t rows = screenRows_.Update(video_, page_, changedRows_)) {
    travo_page_set_rows(static_cast<int>(rows), changedRows_.data(), static_cast<int>(changedRows_.size()));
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
