#include "travo/shell/close_request.h"

#include <string>

#include "context/system.h"
#include "formats/profile_text.h"
#include "screen/close_question.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

bool ProfileUnsaved(System& sys) {
  const ProgramState& state = sys.state;
  if (state.userName.empty()) return false;
  std::string bytes;
  // A profile is twelve short lines; a file longer than the limit differs anyway.
  const std::string path = state.userName + std::string(kProfileExtension);
  if (sys.files.ReadFileUpTo(path, kSmallFileReadLimit, bytes) != 0) return true;
  return bytes != ProfileText(state.saved);
}

[[noreturn]] void EndProgram() { throw StopProgram{0, ""}; }

class AskingNow {
 public:
  explicit AskingNow(bool& flag) : flag_(flag) { flag_ = true; }
  ~AskingNow() { flag_ = false; }
  AskingNow(const AskingNow&) = delete;
  AskingNow& operator=(const AskingNow&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool HasUnsavedWork(System& sys) {
  return sys.state.listModified || sys.state.coloursChanged || ProfileUnsaved(sys);
}

void CloseRequestAnswer::operator()(System& sys) {
  if (asking_) return;
  if (!HasUnsavedWork(sys)) EndProgram();
  AskingNow asking(asking_);
  if (AskExitWithoutSaving(sys)) EndProgram();
}

}  // namespace travo
