#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/video_memory.h"

namespace travo {

struct LockState {
  bool numLock = false;
  bool capsLock = false;
  bool alt = false;
};

// One key in its PC form: a character ("A", "\r", "\x1b") or an extended key
// ("\0" followed by the scan code), with whether Alt was held.
struct PcKey {
  std::string text;
  bool alt = false;
};

struct CivilTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 6;                   // 0 = Sunday
  double secondsSinceMidnight = 0;   // with fractions
};

struct MemoryFigures {
  std::int64_t stackLeft = 0;
  std::int64_t freeStringSpace = 0;
  std::int64_t freeTableSpace = 0;
};

// Everything the system needs of the machine. One implementation drives a real
// terminal, another is the scripted machine of the tests.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual VideoMemory& Video() = 0;

  // Keyboard: never waits. Presents the screen first.
  virtual std::optional<PcKey> ReadKeyNoWait() = 0;
  virtual LockState Locks() = 0;

  // Monotonic seconds, for every wait that has a duration.
  virtual double MonotonicSeconds() = 0;
  // Presents the screen, then returns when a key is ready or `deadline`
  // (monotonic) has passed.
  virtual void WaitForInput(double deadline) = 0;
  // Presents the screen, then waits until `deadline` whatever is typed.
  virtual void WaitUntil(double deadline) = 0;

  // Wall clock with the program's own date applied.
  virtual CivilTime Now() = 0;
  // Sets the program date (never the machine's clock); false for a date that
  // does not exist.
  virtual bool SetProgramDate(int year, int month, int day) = 0;

  virtual void Beep() = 0;
  // A tone of `ticks` clock ticks (18.2 per second); returns when it has sounded.
  virtual void Tone(int frequency, double ticks) = 0;
  virtual void PlayBackground(std::string_view tune) = 0;

  virtual FileSystem& Files() = 0;
  virtual MemoryFigures Memory() = 0;
};

}  // namespace travo
