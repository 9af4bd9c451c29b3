#include "platform/posix/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/file_system.h"

namespace travo {
namespace {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

void SyncFolder(const std::string& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

long long Nanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return error::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return error::kPermissionDenied;
    case ENOSPC:
    case EDQUOT: return error::kDiskFull;
    case EMFILE:
    case ENFILE: return error::kTooFewFiles;
    case EISDIR:
    case ENOTDIR: return error::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL: return error::kBadFileName;
    default: return error::kDeviceIo;
  }
}

// The error of close() matters after a write: it may be the first report of a full disk.
int FileDescriptor::Close() {
  int result = 0;
  if (fd_ >= 0) result = ::close(fd_);
  fd_ = -1;
  return result;
}

int ReplaceHostFile(const std::string& fullPath, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(fullPath.c_str(), &existing) == 0;
  mode_t mode = 0666;  // narrowed by the umask on creation
  if (exists) {
    if (S_ISDIR(existing.st_mode)) return error::kPathNotFound;
    // A read-only file stays as it is, as it would on a write-protected disk.
    if (::faccessat(AT_FDCWD, fullPath.c_str(), W_OK, AT_EACCESS) != 0) return ErrorFromErrno(errno);
    mode = existing.st_mode & 07777;
  }

  const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = folder + "/.travo-" + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + "-" + std::to_string(Nanoseconds()) + ".tmp";
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return ErrorFromErrno(errno);
  }
  if (fd < 0) return error::kDeviceIo;

  FileDescriptor temp(fd);
  int failure = 0;
  if (exists && ::fchmod(temp.get(), mode) != 0) failure = errno;
  if (failure == 0) failure = WriteAll(temp.get(), bytes);
  if (failure == 0 && ::fsync(temp.get()) != 0) failure = errno;
  if (temp.Close() != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(tempPath.c_str(), fullPath.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(tempPath.c_str());
    return ErrorFromErrno(failure);
  }
  SyncFolder(folder);
  return error::kNone;
}

}  // namespace travo
