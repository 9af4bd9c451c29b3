#pragma once

#include <filesystem>
#include <string>

namespace travo::bench {

// A temporary folder holding copies of the bundled sample files, so that the
// program under measurement writes nothing the repository tracks. Removed
// with everything in it when the object goes.
class ScratchDrive {
 public:
  ScratchDrive();
  ~ScratchDrive();
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // Empty when the folder or the copies could not be made.
  const std::string& Failure() const { return failure_; }
  std::string Folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  std::string failure_;
};

}  // namespace travo::bench
