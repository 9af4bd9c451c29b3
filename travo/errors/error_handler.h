#pragma once

#include <string>

namespace travo {

struct System;

// The two non-local exits of the system, thrown by the error handler (and
// StopProgram by the answer to the window's close button) alone. BackToMainMenu is caught at the top of the
// main menu loop, StopProgram where the trainer is run.
struct BackToMainMenu {};
struct StopProgram {
  int exitStatus = 0;
  std::string message;  // printed once the terminal is restored
};

// Permission denied is retried this many times before it counts as unexpected.
inline constexpr int kPermissionRetries = 3;

// The one error handler. Records the number in LastError and decides by it:
// true = retry the operation; false = continue after it. May throw.
bool HandleError(System& sys, int error, int attempt);

// Runs `operation` (returning 0 or an error number) under the handler until it
// succeeds or the handler continues past it; returns what the caller sees.
template <class Operation>
int UnderErrorHandler(System& sys, Operation&& operation) {
  for (int attempt = 0;; ++attempt) {
    int error = operation();
    if (error == 0) return 0;
    if (!HandleError(sys, error, attempt)) return error;
  }
}

}  // namespace travo
