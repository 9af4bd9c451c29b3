#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk_file_system.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_display.h"

namespace travo {

// The machine as a terminal gives it: the screen through curses, the
// keyboard from standard input, the files on disk, the system clock.
class TerminalPlatform : public Display, public Keyboard, public Clock, public Speaker, public MemoryMeter {
 // Only Open can make one; the key keeps the constructor to it.
  class OpenKey {
    friend class TerminalPlatform;
    OpenKey() = default;
  };

 public:
  TerminalPlatform(OpenKey, std::unique_ptr<TerminalDisplay> display);
  // Nothing when the terminal cannot be driven; `problem` says why.
  static std::unique_ptr<TerminalPlatform> Open(std::string& problem);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  Platform Parts() { return Platform{*this, *this, *this, *this, files_, *this}; }

  VideoMemory& Video() override { return video_; }
  void Present() override;
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override;
  double MonotonicSeconds() override;
  void WaitForInput(double deadline, InputWait who) override;
  void WaitUntil(double deadline) override;
  CivilTime Now() override;
  bool SetProgramDate(int year, int month, int day) override;
  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override {}
  FileSystem& Files() { return files_; }
  MemoryFigures Figures() override;

 private:
  // Waits up to `seconds` for keyboard bytes and hands what came to the decoder.
  void ReadInput(double seconds);
  // Brings the terminal up to date; while it is too small, waits for room.
  void PresentScreen();
  // The key poll runs at every depth of the program, so it keeps the deepest.
  void NoteStackDepth();

  VideoMemory video_;
  std::unique_ptr<TerminalDisplay> display_;
  KeyDecoder decoder_;
  DiskFileSystem files_;
  long long dateOffsetDays_ = 0;
  bool linuxConsole_ = false;
  std::uintptr_t stackStart_ = 0;
  std::uintptr_t stackDeepest_ = 0;  // the lowest address seen: stacks grow down
};

}  // namespace travo
