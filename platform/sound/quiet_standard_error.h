#pragma once

namespace travo::sound {

// Sends the process's standard error to /dev/null while it lives. The sound
// libraries under SDL (ALSA above all) print their complaints there when no
// device opens, and the terminal front end is showing its screen on it.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace travo::sound
