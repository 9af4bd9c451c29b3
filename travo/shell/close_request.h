#pragma once

namespace travo {

struct System;

// Whether ending now would lose what the confirmed Quit keeps: an edited
// list, changed colours, or a profile that differs from its file (a new
// user's, or one whose options changed since it was read or written).
bool HasUnsavedWork(System& sys);

// What the window's close button does, from the key reader wherever the user
// is: with nothing unsaved the program ends at once (status 0); otherwise it
// asks, Y ends without saving and any other answer goes back to where the
// user was. A second request while the question is open is passed over.
class CloseRequestAnswer {
 public:
  void operator()(System& sys);

 private:
  bool asking_ = false;
};

}  // namespace travo
