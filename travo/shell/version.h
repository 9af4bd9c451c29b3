#pragma once

#include <string_view>

namespace travo {

// The program's version, as the build gives it ("1.0.0").
std::string_view ProgramVersion();

// The wording of the notice on the date screen and in the marquee.
std::string NoticeLine();

}  // namespace travo
