#include "travo/options/flash_speed.h"

#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "travo/drill/drill_screen.h"

namespace travo {

void ChangeFlashSpeed(System& sys, bool inDrill) {
  ProgramState& state = sys.state;
  StartHelpText(
      sys,
      "Enter new flash speed from 1 to 999...1 is the fastest...900 = 9 Seconds....Press the [Enter] "
      "key for no change.");
  std::string answer;
  ExitKey exitKey = ExitKey::kEnter;
  AskQuestion(sys, answer, "Enter new flash speed (1-999):", 3, EditMode::kNumber, exitKey);
  // Esc does not cancel: a typed speed counts however the field ended.
  const double speed = ReadNumber(answer);
  if (!answer.empty() && speed > 0 && speed < 1000) state.saved.flashSpeed = static_cast<float>(speed);
  StopHelpText(sys);
  if (inDrill) WriteFlashSpeed(sys, 3);
}

}  // namespace travo
