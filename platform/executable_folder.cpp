#include "platform/executable_folder.h"

#include <filesystem>
#include <system_error>

namespace travo {

std::optional<std::string> ExecutableFolder(std::string& why) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    why = "cannot tell where the program is: " + error.message();
    return std::nullopt;
  }
  return executable.parent_path().string();
}

}  // namespace travo
