#include "travo/shell/version.h"

#include <string>

namespace travo {

std::string_view ProgramVersion() { return TRAVO_VERSION; }

std::string NoticeLine() { return "Quarto-Memoria drill trainer - version " + std::string(ProgramVersion()); }

}  // namespace travo
