/*
 * Reads a folder's names into one list, lent out by pointer until the next call, and reuses it
 * while a fresh stat matches the saved one.
 */
#include "platform/posix/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace travo {
namespace {

constexpr time_t kSettledSeconds = 3;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

int FolderListing::Names(const std::string& folder, const std::vector<std::string>*& names) {
  names = &names_;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    kept_ = false;
    return errno;
  }
  if (kept_ && folder == folder_ && info.st_dev == device_ && info.st_ino == inode_ &&
      Same(info.st_mtim, modified_) && Same(info.st_ctim, changed_)) {
    return 0;
  }
  // Dropped before reading, so a read that fails half-way cannot leave a partial list marked as
  // kept.
  kept_ = false;
  names_.clear();
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return errno;
  for (;;) {
    // readdir gives null both at the end and on failure; only errno tells them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names_.emplace_back(name);
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Modified at second 100, a list read at 103 is not kept, at 104 it is.
  if (now.tv_sec - info.st_mtim.tv_sec > kSettledSeconds) {
    folder_ = folder;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    modified_ = info.st_mtim;
    changed_ = info.st_ctim;
    kept_ = true;
  }
  return 0;
}

}  // namespace travo
