#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_pages/code_page.h"
#include "platform/front_end.h"
#include "platform/web/screen_text.h"
#include "platform/web/type_ahead.h"
#include "platform/window/vga_renderer.h"

namespace travo {

// The display and the keyboard of the web page: video memory drawn by the
// window's VGA renderer into the page's canvas (only the rows that changed,
// once a step), the rows as text beside it, keys from the page's DOM events
// in their PC form. Every wait is a promise that a timer or a key resolves,
// so the tab sleeps while the program waits.
class WebFrontEnd final : public FrontEnd {
 public:
  // `betweenWaits` runs whenever a wait wakes, on the program's own stack: the
  // page's requests run there, as nothing may call into the program while a
  // wait has unwound it.
  // The code page must outlive the front end.
  WebFrontEnd(const PcFont& font, const CodePage& page, std::function<void()> betweenWaits);

  VideoMemory& Video() override { return video_; }
  void Present() override;
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override;
  void WaitForInput(double deadline) override;
  void WaitUntil(double deadline) override;
  void Bell() override;

  // How many keys the program has read so far.
  std::uint64_t KeysRead() const { return keysRead_; }

 private:
  void TakeEvents();
  void Draw();
  void Wait(double deadline, bool endOnKey);

  const CodePage& page_;
  VideoMemory video_;
  VgaRenderer renderer_;
  TypeAhead keys_;
  std::vector<std::uint8_t> staging_;  // the frame of the changed parts for the canvas
  ScreenRows screenRows_;              // the page's text of the screen
  std::string changedRows_;            // and the rows of it each frame changed
  std::function<void()> betweenWaits_;
  double openedAt_ = 0;
  double wokeAt_ = -std::numeric_limits<double>::infinity();  // when the last wait ended
  std::uint64_t keysRead_ = 0;
};

}  // namespace travo
