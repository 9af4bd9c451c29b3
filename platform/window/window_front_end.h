#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/window/sdl_window.h"

namespace travo {

// The program's display and keyboard in a desktop window. Closing the window
// is a request the program answers (it asks first when something is unsaved).
class WindowFrontEnd : public FrontEnd {
  class OpenKey {
    friend class WindowFrontEnd;
    OpenKey() = default;
  };

 public:
  WindowFrontEnd(OpenKey, std::unique_ptr<SdlWindow> window);
  // The window in `page`, which must outlive it. Nothing when the window
  // cannot be opened; `problem` says why in one line.
  static std::unique_ptr<WindowFrontEnd> Open(const WindowOptions& options, const CodePage& page,
                                              std::string& problem);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  VideoMemory& Video() override { return video_; }
  void Present() override { window_->Present(video_); }
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override { return window_->Locks(); }
  void WaitForInput(double deadline) override;
  void WaitForInputOrClose(double deadline) override;
  void WaitUntil(double deadline) override;
  // What the program has drawn is shown first, then the border flashes.
  void Bell() override {
    window_->Present(video_);
    window_->Bell();
  }
  bool CloseRequested() override { return window_->CloseRequested(); }
  bool TakeCloseRequest() override { return window_->TakeCloseRequest(); }

  SdlWindow& Window() { return *window_; }

 private:
  VideoMemory video_;
  std::unique_ptr<SdlWindow> window_;
};

}  // namespace travo
