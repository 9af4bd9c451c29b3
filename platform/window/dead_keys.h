#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace travo {

// The dead keys and Compose sequences of the user's locale, composed here
// rather than by Xlib's input method, which would read the locale's whole
// Compose file (half a megabyte) before the window's first picture. The
// table is read with libxkbcommon at the first dead key, which it composes.
class DeadKeys {
 public:
  DeadKeys();
  ~DeadKeys();
  DeadKeys(const DeadKeys&) = delete;
  DeadKeys& operator=(const DeadKeys&) = delete;

  struct Outcome {
    bool takesText = false;  // the key's own text is not typed
    std::string text;        // what the key completed, typed in its place
  };
  // A key press by its X keysym (the one its shift level and group give).
  Outcome Take(std::uint32_t keysym);

  // Empty, or why no sequence composes (libxkbcommon or the table missing).
  const std::string& Failure() const { return failure_; }

 private:
  struct Compose;
  bool Load();

  std::unique_ptr<Compose> compose_;
  bool tried_ = false;
  std::string failure_;
};

}  // namespace travo
