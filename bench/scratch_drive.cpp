#include "scratch_drive.h"

#include <system_error>

namespace travo::bench {

namespace fs = std::filesystem;

ScratchDrive::ScratchDrive() {
  try {
    folder_ = std::make_unique<ScratchFolder>("travo-bench");
  } catch (const std::system_error& error) {
    failure_ = error.what();
    return;
  }
  std::error_code error;
  const fs::path samples = fs::path(TRAVO_SOURCE_DIR) / "samples";
  fs::copy(samples, folder_->Path(), fs::copy_options::recursive, error);
  if (error) failure_ = "cannot copy " + samples.string() + ": " + error.message();
}

}  // namespace travo::bench
