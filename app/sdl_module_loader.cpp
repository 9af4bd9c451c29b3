/*
 * Finds the SDL module on the disk, loads it and returns the functions that make the speaker and
 * open the window. LoadSdlModule takes the running executable's folder, lets FindSdlModule try the
 * two places, and then has the module's entry function fill in an SdlModule. A step that fails
 * returns nothing and leaves its reason in `why`.
 */
#include "app/sdl_module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/executable_folder.h"

namespace travo {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder of that name
  // does not.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string InstalledModuleFolder(const std::string& executableFolder) {
  const std::string installed = kInstalledModuleFolder;
  // With the executable in /opt/x, a setting of "../lib" gives /opt/x/../lib, and "/usr/lib" stays
  // as it is. front() needs the setting not to be empty.
  return installed.front() == '/' ? installed : executableFolder + "/" + installed;
}

}  // namespace

std::string MissingModuleAdvice(const std::string& executableFolder) {
  std::filesystem::path folder = std::filesystem::path(executableFolder).lexically_normal();
  // A path that ends in a slash has no file name: "/usr/bin/" becomes "/usr/bin" here, and only
  // then equals kPackageProgramFolder.
  if (!folder.has_filename()) folder = folder.parent_path();
  if (folder == kPackageProgramFolder) return "reinstall the Debian package travo";
  return "it is built with the program (cmake --build BUILD) and installed with it (cmake --install BUILD)";
}

std::optional<std::string> FindSdlModule(const std::string& executableFolder) {
  // Only these two places: no search path can put another module in its place.
  for (const std::string& folder : {executableFolder, InstalledModuleFolder(executableFolder)}) {
    const std::string path = folder + "/" + kSdlModuleFile;
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

std::optional<SdlModule> LoadSdlModule(std::string& why) {
  const std::optional<std::string> folder = ExecutableFolder(why);
  if (!folder) return std::nullopt;
  const std::optional<std::string> path = FindSdlModule(*folder);
  if (!path) {
    const std::filesystem::path installed = InstalledModuleFolder(*folder);
    why = "it is neither beside the program nor in " + installed.lexically_normal().string() + " (" +
          MissingModuleAdvice(*folder) + ")";
    return std::nullopt;
  }
  // Loaded for good: what it made may live until the program ends.
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves the module's functions at once, so a missing one is reported here and not at
  // a later call.
  if (module == nullptr) {
    const char* message = ::dlerror();
    // What fails here is nearly always SDL's library itself.
    why = (message != nullptr ? std::string(message) : "cannot load " + *path) +
          " (install the Debian package " + kSdlPackage + ")";
    return std::nullopt;
  }
  using Entry = void (*)(SdlModule*);
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, kSdlModuleEntry));
  if (entry == nullptr) {
    why = *path + " has no " + kSdlModuleEntry;
    return std::nullopt;
  }
  // Zeroed first, so a function that the entry leaves unset is null in the test below.
  SdlModule parts{};
  entry(&parts);
  if (parts.makeSpeaker == nullptr || parts.openWindow == nullptr) {
    why = *path + " is incomplete";
    return std::nullopt;
  }
  return parts;
}

}  // namespace travo
