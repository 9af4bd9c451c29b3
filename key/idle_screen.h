#pragma once

#include <array>
#include <string>

namespace travo {

struct System;

// The three texts that wander over the idle screen.
class IdleScreen {
 public:
  explicit IdleScreen(System& sys);
  // Blanks the screen for the animation.
  void Start();
  // Moves one text by one cell; the three take turns.
  void Step();

 private:
  struct Position {
    int row = 23;
    int column = 40;
  };
  struct Snake {
    std::string text;
    std::array<Position, 40> positions{};
    int direction = 1;
    int steps = 50;
    int blockedTries = 0;
  };

  int RandomDirection();
  std::string DateTimeText(bool shortClock);
  int Length(const Snake& snake) const;

  System& sys_;
  std::array<Snake, 4> snakes_{};  // 1 to 3
  int current_ = 0;
};

}  // namespace travo
