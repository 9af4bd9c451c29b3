#pragma once

#include <optional>
#include <string>

namespace travo {

// The folder of the running executable, with links resolved, so that what is
// installed beside it is found wherever the prefix was moved; nothing, with
// `why` set, when the system cannot tell.
std::optional<std::string> ExecutableFolder(std::string& why);

}  // namespace travo
