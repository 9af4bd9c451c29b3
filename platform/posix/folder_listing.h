#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

namespace travo {

// The names in the folder last read, kept while the folder has not changed,
// so that one start looking for several missing files reads the folder once.
// A folder changed within the last seconds is read again every time: a clock of
// coarse grain (FAT keeps two seconds) could hide a second change in it.
class FolderListing {
 public:
  // 0, or the errno of the failed read.
  int Names(const std::string& folder, const std::vector<std::string>*& names);

 private:
  std::string folder_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  timespec modified_{};
  timespec changed_{};
  bool kept_ = false;
  std::vector<std::string> names_;
};

}  // namespace travo
