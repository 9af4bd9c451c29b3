#pragma once

#include <optional>
#include <string>

#include "platform/sdl_module.h"

namespace travo {

// The module's file: beside the executable in the build folder, in
// kInstalledModuleFolder (from the executable's folder) once installed.
inline constexpr const char* kSdlModuleFile = "travo-sdl.so";
// The build gives it: relative to the executable's folder, or absolute.
inline constexpr const char* kInstalledModuleFolder = TRAVO_MODULE_FOLDER;
// The Debian package of the library the module needs.
inline constexpr const char* kSdlPackage = "libsdl2-2.0-0";
// Where the Debian package puts the program.
inline constexpr const char* kPackageProgramFolder = "/usr/bin";

// What to do when the module is in neither place: reinstall the package for
// the package's program, build it for any other.
std::string MissingModuleAdvice(const std::string& executableFolder);

// Where the module is for an executable in `executableFolder`: beside it,
// else in the installed folder; nothing when in neither.
std::optional<std::string> FindSdlModule(const std::string& executableFolder);

// Loads the module from where FindSdlModule says for the running executable;
// nothing, with `why` set to one line, when it is missing or does not load.
std::optional<SdlModule> LoadSdlModule(std::string& why);

}  // namespace travo
