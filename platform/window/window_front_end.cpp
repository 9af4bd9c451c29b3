#include "platform/window/window_front_end.h"

namespace travo {

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const WindowOptions& options, const CodePage& page,
                                                     std::string& problem) {
  auto window = SdlWindow::Open(options, page, problem);
  if (!window) return nullptr;
  return std::make_unique<WindowFrontEnd>(OpenKey{}, std::move(window));
}

WindowFrontEnd::WindowFrontEnd(OpenKey, std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}

WindowFrontEnd::~WindowFrontEnd() = default;

// The wait that follows puts the frame up, with whatever is drawn before it
// (the clock's second with the marquee's step): one frame, not two.
std::optional<PcKey> WindowFrontEnd::ReadKeyNoWait() {
  window_->PresentSoon(video_);
  return window_->ReadKeyNoWait();
}

void WindowFrontEnd::WaitForInput(double deadline) {
  window_->Present(video_);
  window_->WaitForInput(deadline);
}

void WindowFrontEnd::WaitForInputOrClose(double deadline) {
  window_->Present(video_);
  window_->WaitForInputOrClose(deadline);
}

void WindowFrontEnd::WaitUntil(double deadline) {
  window_->Present(video_);
  window_->WaitUntil(deadline);
}

}  // namespace travo
