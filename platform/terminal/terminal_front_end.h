#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_display.h"

namespace travo {

// The screen and keyboard as a terminal gives them: the cells through curses
// and our own cell writer, the keys decoded from standard input, the bell.
class TerminalFrontEnd : public FrontEnd {
  // Only Open can make one; the key keeps the constructor to it.
  class OpenKey {
    friend class TerminalFrontEnd;
    OpenKey() = default;
  };

 public:
  TerminalFrontEnd(OpenKey, std::unique_ptr<TerminalDisplay> display, const CodePage& page);
  // The terminal, shown and typed in `page` (which must outlive it); nothing
  // when the terminal cannot be driven, and `problem` says why.
  static std::unique_ptr<TerminalFrontEnd> Open(const CodePage& page, std::string& problem);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  VideoMemory& Video() override { return video_; }
  void Present() override;
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override;
  void WaitForInput(double deadline) override;
  void WaitUntil(double deadline) override;
  void Bell() override;

 private:
  // Waits up to `seconds` for keyboard bytes and hands what came to the decoder.
  void ReadInput(double seconds);
  // Brings the terminal up to date; while it is too small, waits for room.
  void PresentScreen();

  VideoMemory video_;
  std::unique_ptr<TerminalDisplay> display_;
  KeyDecoder decoder_;
  bool linuxConsole_ = false;
};

}  // namespace travo
