#pragma once

#include <string_view>

namespace travo {

class Speaker {
 public:
  virtual ~Speaker() = default;

  virtual void Beep() = 0;
  // A tone of `ticks` clock ticks (18.2 per second); returns when it has sounded.
  virtual void Tone(int frequency, double ticks) = 0;
  // Returns at once; the tune plays while the program goes on.
  virtual void PlayBackground(std::string_view tune) = 0;
};

}  // namespace travo
