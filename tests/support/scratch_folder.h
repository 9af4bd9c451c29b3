#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace travo {

// A new, empty folder of its own under the temporary folder, named from
// `name`, removed with everything in it when the object goes. Throws
// std::system_error when none can be made.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name = "travo");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace travo
