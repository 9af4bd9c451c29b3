#include "platform/window/desktop_window.h"

#include <csignal>

namespace travo {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& problem) {
  auto frontEnd = WindowFrontEnd::Open(options, problem);
  if (!frontEnd) return nullptr;
  return std::make_unique<DesktopWindow>(OpenKey{}, std::move(frontEnd));
}

DesktopWindow::DesktopWindow(OpenKey, std::unique_ptr<WindowFrontEnd> frontEnd)
    : frontEnd_(std::move(frontEnd)) {}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::EndIfClosed() {
  if (!frontEnd_->Closed()) return;
  // Every file is replaced atomically, so ending between two writes leaves
  // each one whole. A hang-up that is ignored (nohup) must still end it.
  std::signal(SIGHUP, SIG_DFL);
  std::raise(SIGHUP);
}

std::optional<PcKey> DesktopWindow::ReadKeyNoWait() {
  frontEnd_->Present(video_);
  EndIfClosed();
  return frontEnd_->ReadKeyNoWait();
}

void DesktopWindow::WaitForInput(double deadline, InputWait /*who*/) {
  frontEnd_->Present(video_);
  frontEnd_->WaitForInput(deadline);
  EndIfClosed();
}

void DesktopWindow::WaitUntil(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitUntil(deadline);
  EndIfClosed();
}

}  // namespace travo
