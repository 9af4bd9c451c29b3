#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/window/window_front_end.h"

namespace travo {

// The program's display and keyboard in a desktop window. Closing the window
// is a request the program answers (it asks first when something is unsaved).
class DesktopWindow : public FrontEnd {
  class OpenKey {
    friend class DesktopWindow;
    OpenKey() = default;
  };

 public:
  DesktopWindow(OpenKey, std::unique_ptr<WindowFrontEnd> frontEnd);
  // Nothing when the window cannot be opened; `problem` says why in one line.
  static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& problem);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  VideoMemory& Video() override { return video_; }
  void Present() override { frontEnd_->Present(video_); }
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override { return frontEnd_->Locks(); }
  void WaitForInput(double deadline) override;
  void WaitForInputOrClose(double deadline) override;
  void WaitUntil(double deadline) override;
  // What the program has drawn is shown first, then the border flashes.
  void Bell() override {
    frontEnd_->Present(video_);
    frontEnd_->Bell();
  }
  bool CloseRequested() override { return frontEnd_->CloseRequested(); }
  bool TakeCloseRequest() override { return frontEnd_->TakeCloseRequest(); }

  WindowFrontEnd& FrontEnd() { return *frontEnd_; }

 private:
  VideoMemory video_;
  std::unique_ptr<WindowFrontEnd> frontEnd_;
};

}  // namespace travo
