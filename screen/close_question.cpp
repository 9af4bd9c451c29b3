#include "screen/close_question.h"

#include "context/system.h"
#include "key/boxes.h"
#include "platform/keys/scan_codes.h"

namespace travo {

bool AskExitWithoutSaving(System& sys) {
  sys.speaker.Beep();
  return AskKey(sys, "Changes not Saved..Exit without saving (Y/N):").ascii == key::kYes;
}

}  // namespace travo
