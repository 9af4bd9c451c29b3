#pragma once

#include <optional>
#include <string>

#include "platform/sdl_module.h"

namespace travo {

// The module's file: beside the executable in the build folder, in
// kInstalledModuleFolder (from the executable's folder) once installed.
inline constexpr const char* kSdlModuleFile = "travo-sdl.so";
inline constexpr const char* kInstalledModuleFolder = "../lib/travo";
// The Debian package of the library the module needs.
inline constexpr const char* kSdlPackage = "libsdl2-2.0-0";

// Where the module is for an executable in `executableFolder`: beside it,
// else in the installed folder; nothing when in neither.
std::optional<std::string> FindSdlModule(const std::string& executableFolder);

// Loads the module from where FindSdlModule says for the running executable;
// nothing, with `why` set to one line, when it is missing or does not load.
std::optional<SdlModule> LoadSdlModule(std::string& why);

}  // namespace travo
