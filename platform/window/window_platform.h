#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk_file_system.h"
#include "platform/window/window_front_end.h"

namespace travo {

// The machine as a desktop window gives it: the screen and keyboard of the
// window, the files on disk, the system clock. Closing the window ends the
// program as a hang-up ends it in a terminal.
class WindowPlatform : public Platform {
  class OpenKey {
    friend class WindowPlatform;
    OpenKey() = default;
  };

 public:
  WindowPlatform(OpenKey, std::unique_ptr<WindowFrontEnd> frontEnd);
  // Nothing when the window cannot be opened; `problem` says why in one line.
  static std::unique_ptr<WindowPlatform> Open(const WindowOptions& options, std::string& problem);
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  VideoMemory& Video() override { return video_; }
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override;
  double MonotonicSeconds() override;
  void WaitForInput(double deadline) override;
  void WaitUntil(double deadline) override;
  CivilTime Now() override;
  bool SetProgramDate(int year, int month, int day) override;
  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  FileSystem& Files() override { return files_; }
  MemoryFigures Memory() override;

  WindowFrontEnd& FrontEnd() { return *frontEnd_; }

 private:
  // A closed window ends the program here and now.
  void EndIfClosed();

  VideoMemory video_;
  std::unique_ptr<WindowFrontEnd> frontEnd_;
  DiskFileSystem files_;
  long long dateOffsetDays_ = 0;
  std::uintptr_t stackStart_ = 0;
};

}  // namespace travo
