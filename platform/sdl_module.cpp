#include "platform/sdl_module.h"

#include <dlfcn.h>

#include <filesystem>

namespace travo {

std::optional<SdlModule> LoadSdlModule(std::string& why) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    why = "cannot tell where the program is: " + error.message();
    return std::nullopt;
  }
  // Only the module beside the executable: no search path can put another in its place.
  const std::string path = (executable.parent_path() / kSdlModuleFile).string();
  // Loaded for good: what it made may live until the program ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* message = ::dlerror();
    why = message != nullptr ? message : "cannot load " + path;
    return std::nullopt;
  }
  using Entry = void (*)(SdlModule*);
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, kSdlModuleEntry));
  if (entry == nullptr) {
    why = path + " has no " + kSdlModuleEntry;
    return std::nullopt;
  }
  SdlModule parts{};
  entry(&parts);
  if (parts.makeSpeaker == nullptr || parts.openWindow == nullptr) {
    why = path + " is incomplete";
    return std::nullopt;
  }
  return parts;
}

}  // namespace travo
