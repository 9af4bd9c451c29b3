#include "platform/window/desktop_window.h"

namespace travo {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& problem) {
  auto frontEnd = WindowFrontEnd::Open(options, problem);
  if (!frontEnd) return nullptr;
  return std::make_unique<DesktopWindow>(OpenKey{}, std::move(frontEnd));
}

DesktopWindow::DesktopWindow(OpenKey, std::unique_ptr<WindowFrontEnd> frontEnd)
    : frontEnd_(std::move(frontEnd)) {}

DesktopWindow::~DesktopWindow() = default;

std::optional<PcKey> DesktopWindow::ReadKeyNoWait() {
  frontEnd_->Present(video_);
  return frontEnd_->ReadKeyNoWait();
}

void DesktopWindow::WaitForInput(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitForInput(deadline);
}

void DesktopWindow::WaitForInputOrClose(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitForInputOrClose(deadline);
}

void DesktopWindow::WaitUntil(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitUntil(deadline);
}

}  // namespace travo
