#include "platform/posix/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_system.h"

namespace travo {
namespace {

// Temporary files are named ".travo-<pid>-<attempt>-<nanoseconds>.tmp".
constexpr std::string_view kTempPrefix = ".travo-";
constexpr std::string_view kTempSuffix = ".tmp";
// A writer in another PID namespace is out of sight of kill(); a file it is
// still writing has changed within this many seconds.
constexpr time_t kStaleAfterSeconds = 60;

}  // namespace

int WriteAllToDescriptor(int fd, std::string_view bytes) {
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

namespace {

void SyncFolder(const std::string& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 19 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is one of our temporary files.
std::optional<pid_t> TemporaryFileWriter(std::string_view name) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size() ||
      name.substr(0, kTempPrefix.size()) != kTempPrefix ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
    return std::nullopt;
  }
  std::string_view rest =
      name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t dash = i < 2 ? rest.find('-') : rest.size();
    if (dash == std::string_view::npos) return std::nullopt;
    parts[i] = rest.substr(0, dash);
    if (!AllDigits(parts[i])) return std::nullopt;
    rest.remove_prefix(i < 2 ? dash + 1 : dash);
  }
  unsigned long pid = 0;
  std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), pid);
  if (pid == 0 || pid > 4194304) return std::nullopt;  // the kernel's largest pid
  return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

long long Nanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return error::kFileNotFound;
    case EEXIST: return error::kFileAlreadyExists;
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

namespace {

// Writes `bytes` to a new temporary file in `folder`, flushed; its path in
// `tempPath`. `mode` is given to the file unless it is negative.
int WriteTemporaryFile(const std::string& folder, std::string_view bytes, int mode, std::string& tempPath) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + "-" + std::to_string(Nanoseconds()) + std::string(kTempSuffix);
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // minus the umask
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;

  FileDescriptor temp(fd);
  int failure = 0;
  if (mode >= 0 && ::fchmod(temp.get(), static_cast<mode_t>(mode)) != 0) failure = errno;
  if (failure == 0) failure = WriteAllToDescriptor(temp.get(), bytes);
  if (failure == 0 && ::fsync(temp.get()) != 0) failure = errno;
  if (temp.Close() != 0 && failure == 0) failure = errno;
  if (failure != 0) ::unlink(tempPath.c_str());
  return failure;
}

// rename() that fails with EEXIST instead of replacing. Where the file
// system cannot (no renameat2 there), a hard link does the same.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EMLINK && errno != ENOSYS && errno != ENOTSUP) return errno;
  // Neither (the web page's in-memory files): one program alone writes there.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int ReplaceHostFile(const std::string& fullPath, std::string_view bytes) {
  struct stat name {};
  struct stat target {};
  const bool named = ::lstat(fullPath.c_str(), &name) == 0;
  const bool reaches = named && ::stat(fullPath.c_str(), &target) == 0;
  if ((named && S_ISDIR(name.st_mode)) || (reaches && S_ISDIR(target.st_mode))) return error::kPathNotFound;
  // Only a regular file hands on its permissions: those of a device (0666 for
  // /dev/zero) would make a world-writable file.
  const bool keepsMode = reaches && S_ISREG(target.st_mode);
  int mode = -1;
  if (keepsMode) {
    // A read-only file stays as it is, as it would on a write-protected disk.
    if (::faccessat(AT_FDCWD, fullPath.c_str(), W_OK, AT_EACCESS) != 0) return ErrorFromErrno(errno);
    mode = static_cast<int>(target.st_mode & 0777);
  }

  const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
  std::string tempPath;
  if (const int failure = WriteTemporaryFile(folder, bytes, mode, tempPath); failure != 0) {
    return failure == EEXIST ? error::kDeviceIo : ErrorFromErrno(failure);
  }
  if (::rename(tempPath.c_str(), fullPath.c_str()) != 0) {
    const int failure = errno;
    ::unlink(tempPath.c_str());
    return ErrorFromErrno(failure);
  }
  SyncFolder(folder);
  return error::kNone;
}

int PlaceNewHostFile(const std::string& fullPath, std::string_view bytes, bool& existed) {
  existed = false;
  const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
  std::string tempPath;
  if (const int failure = WriteTemporaryFile(folder, bytes, -1, tempPath); failure != 0) {
    return failure == EEXIST ? error::kDeviceIo : ErrorFromErrno(failure);
  }
  if (const int failure = RenameWithoutReplacing(tempPath, fullPath); failure != 0) {
    ::unlink(tempPath.c_str());
    existed = failure == EEXIST;
    return ErrorFromErrno(failure);
  }
  SyncFolder(folder);
  return error::kNone;
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  const time_t now = ::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::optional<pid_t> writer = TemporaryFileWriter(entry->d_name);
    if (!writer || IsRunning(*writer)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (now - info.st_mtime < kStaleAfterSeconds) continue;
    stale.push_back(path);
  }
  for (const std::string& path : stale) ::unlink(path.c_str());
}

#if defined(SEEK_DATA) && defined(SEEK_HOLE)
constexpr int kSeekData = SEEK_DATA;
constexpr int kSeekHole = SEEK_HOLE;
#else
// A C library that cannot ask for holes (emscripten's): lseek refuses, and every byte is read.
constexpr int kSeekData = -1;
constexpr int kSeekHole = -1;
#endif

int ReadHostBlocks(int fd, std::size_t blockLength, const FileSystem::BlockReader& take) {
  std::vector<char> buffer(std::max<std::size_t>(blockLength, 1));
  off_t offset = 0;
  off_t dataEnd = 0;  // end of the stretch of data being read
  bool holesKnown = true;
  for (;;) {
    std::uint64_t zeros = 0;
    if (holesKnown && offset >= dataEnd) {
      const off_t data = ::lseek(fd, offset, kSeekData);
      const off_t hole = data < 0 ? -1 : ::lseek(fd, data, kSeekHole);
      if (data < 0 && errno == ENXIO) {
        // Nothing but a hole up to the end.
        struct stat info {};
        if (::fstat(fd, &info) != 0) return ErrorFromErrno(errno);
        if (info.st_size > offset)
          take(FileSystem::Block{static_cast<std::uint64_t>(info.st_size - offset), {}});
        return error::kNone;
      }
      if (hole < 0) {
        holesKnown = false;  // the file system cannot tell: read every byte
      } else {
        zeros = static_cast<std::uint64_t>(data - offset);
        offset = data;
        dataEnd = hole;
      }
    }
    std::size_t want = buffer.size();
    if (holesKnown) want = std::min(want, static_cast<std::size_t>(dataEnd - offset));
    ssize_t got = 0;
    do {
      got = ::pread(fd, buffer.data(), want, offset);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return ErrorFromErrno(errno);
    if (got == 0) {
      if (zeros > 0) take(FileSystem::Block{zeros, {}});
      return error::kNone;
    }
    if (!take(FileSystem::Block{zeros, std::string_view(buffer.data(), static_cast<std::size_t>(got))})) {
      return error::kNone;
    }
    offset += got;
  }
}

}  // namespace travo
