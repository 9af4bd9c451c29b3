#include "travo/shell/version.h"

#include <string>

namespace travo {

std::string_view ProgramVersion() { return TRAVO_VERSION; }

std::string NoticeLine() {
  return "Drill trainer for the terminal - version " + std::string(ProgramVersion());
}

}  // namespace travo
