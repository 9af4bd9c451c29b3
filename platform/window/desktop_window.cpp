#include "platform/window/desktop_window.h"

namespace travo {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& problem) {
  auto window = SdlWindow::Open(options, problem);
  if (!window) return nullptr;
  return std::make_unique<DesktopWindow>(OpenKey{}, std::move(window));
}

DesktopWindow::DesktopWindow(OpenKey, std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}

DesktopWindow::~DesktopWindow() = default;

std::optional<PcKey> DesktopWindow::ReadKeyNoWait() {
  window_->Present(video_);
  return window_->ReadKeyNoWait();
}

void DesktopWindow::WaitForInput(double deadline) {
  window_->Present(video_);
  window_->WaitForInput(deadline);
}

void DesktopWindow::WaitForInputOrClose(double deadline) {
  window_->Present(video_);
  window_->WaitForInputOrClose(deadline);
}

void DesktopWindow::WaitUntil(double deadline) {
  window_->Present(video_);
  window_->WaitUntil(deadline);
}

}  // namespace travo
