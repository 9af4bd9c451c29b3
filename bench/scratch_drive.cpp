#include "scratch_drive.h"

#include <cstdlib>
#include <system_error>

namespace travo::bench {

namespace fs = std::filesystem;

ScratchDrive::ScratchDrive() {
  std::string pattern = (fs::temp_directory_path() / "travo-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    failure_ = "cannot create a temporary folder under " + fs::temp_directory_path().string();
    return;
  }
  folder_ = pattern;
  std::error_code error;
  const fs::path samples = fs::path(TRAVO_SOURCE_DIR) / "samples";
  fs::copy(samples, folder_, fs::copy_options::recursive, error);
  if (error) failure_ = "cannot copy " + samples.string() + ": " + error.message();
}

ScratchDrive::~ScratchDrive() {
  if (folder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace travo::bench
