#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/front_end.h"
#include "platform/speaker.h"

namespace travo {

struct WindowOptions;
class CodePage;

// The parts that need SDL (the sound card and the desktop window) live in a
// module of their own, loaded the first time one of them is wanted, so that
// the terminal program neither waits for SDL's libraries at start nor needs
// them to run at all.
struct SdlModule {
  std::unique_ptr<Speaker> (*makeSpeaker)(std::function<void()> bell, std::function<void(double)> wait);
  std::unique_ptr<FrontEnd> (*openWindow)(const WindowOptions& options, const CodePage& page,
                                          std::string& problem);
};

// The function of the module that fills an SdlModule.
inline constexpr const char* kSdlModuleEntry = "TravoSdlModule";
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
