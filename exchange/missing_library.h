#pragma once

#include <string>
#include <string_view>

namespace travo {

// Why a file of `kind` ("a KVTML file") is not read by this build, which was
// made without `library`; in the web page, where to read it instead.
std::string MissingLibrary(std::string_view kind, std::string_view library);

}  // namespace travo
