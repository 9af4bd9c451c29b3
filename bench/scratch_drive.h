#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/scratch_folder.h"

namespace travo::bench {

// A temporary folder holding copies of the bundled sample files, so that the
// program under measurement writes nothing the repository tracks. Removed
// with everything in it when the object goes.
class ScratchDrive {
 public:
  ScratchDrive();
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // Empty when the folder or the copies could not be made.
  const std::string& Failure() const { return failure_; }
  std::string Folder() const { return folder_ ? folder_->Path().string() : std::string(); }

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::string failure_;
};

}  // namespace travo::bench
