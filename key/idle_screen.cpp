#include "key/idle_screen.h"

#include <algorithm>

#include "context/system.h"
#include "graphic/screen_ops.h"
#include "sub1/clock_text.h"

namespace travo {

IdleScreen::IdleScreen(System& sys) : sys_(sys) {
  snakes_[1].text = "Quarto-Memoria ";
  snakes_[1].direction = 4;
  snakes_[2].text = DateTimeText(false);
  snakes_[2].direction = 3;
  snakes_[3].text = "PRESS-ENTER-FOR-MENU ";
  snakes_[3].direction = 1;
}

std::string IdleScreen::DateTimeText(bool shortClock) {
  CivilTime now = sys_.clock.Now();
  if (shortClock) return "DATE:" + DateText(now) + " TIME:" + ShortClockText(now) + "  ";
  return "DATE:" + DateText(now) + " TIME:" + TimeText24(now) + "    ";
}

int IdleScreen::Length(const Snake& snake) const {
  return std::min<int>(static_cast<int>(snake.text.size()), static_cast<int>(snake.positions.size()));
}

int IdleScreen::RandomDirection() { return static_cast<int>(4 * sys_.random.Fraction()) + 1; }

void IdleScreen::Start() {
  ShowCursor(sys_, false);
  SetColour(sys_, 15);
  ClearTextArea(sys_);
}

void IdleScreen::Step() {
  current_ = current_ % 3 + 1;
  Snake& snake = snakes_[current_];
  int row = 0;
  int column = 0;
  while (true) {
    snakes_[2].text = DateTimeText(true);
    if (--snake.steps < 0) {
      snake.direction = RandomDirection();
      snake.steps = static_cast<int>(20 * sys_.random.Fraction()) + 5;
    }
    row = snake.positions[0].row;
    column = snake.positions[0].column;
    if (snake.direction == 1 && ++column > 79) {
      snake.direction = RandomDirection();
      column = 79;
    }
    if (snake.direction == 2 && ++row > 23) {
      snake.direction = RandomDirection();
      row = 23;
    }
    if (snake.direction == 3 && --column < 1) {
      snake.direction = RandomDirection();
      column = 1;
    }
    if (snake.direction == 4 && --row < 1) {
      snake.direction = RandomDirection();
      row = 1;
    }
    if (ReadCellChar(sys_, row, column) == ' ') break;
    snake.direction = RandomDirection();
    if (++snake.blockedTries >= 20) break;
  }
  snake.blockedTries = 0;
  auto attr = static_cast<ColourAttr>(current_ + 12);
  int length = Length(snake);
  WriteAt(sys_, attr, row, column, snake.text.substr(0, 1));
  for (int c = 1; c < length; ++c) {
    WriteAt(sys_, attr, snake.positions[c - 1].row, snake.positions[c - 1].column, snake.text.substr(c, 1));
  }
  for (int c = length - 1; c >= 1; --c) snake.positions[c] = snake.positions[c - 1];
  snake.positions[0] = Position{row, column};
}

}  // namespace travo
