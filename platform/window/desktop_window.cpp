#include "platform/window/desktop_window.h"

namespace travo {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, const CodePage& page,
                                                   std::string& problem) {
  auto frontEnd = WindowFrontEnd::Open(options, page, problem);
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

void DesktopWindow::WaitForInput(double deadline, InputWait who) {
  frontEnd_->Present(video_);
  frontEnd_->WaitForInput(deadline, who);
}

void DesktopWindow::WaitUntil(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitUntil(deadline);
}

}  // namespace travo
