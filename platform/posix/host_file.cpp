#include "platform/posix/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace travo {
namespace {

// Temporary files are named ".travo-<pid>-<attempt>-<nanoseconds>.tmp". Their
// writer holds a lock on each (flock) from its creation until it has its
// final name, so an unlocked one is what a killed writer left (or, for a
// moment after its creation, a file whose running writer is yet to lock it).
constexpr std::string_view kTempPrefix = ".travo-";
constexpr std::string_view kTempSuffix = ".tmp";
// Where the file system has no locks: a writer in another PID namespace is
// out of sight of kill(), and a file it is still writing has changed within
// this many seconds.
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
    // The kernel or the C library could not allocate (opendir's buffer under
    // a low ulimit -v): that is memory, which ends the run, not a disk error.
    case ENOMEM: throw std::bad_alloc();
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

// The process's umask, read without changing it where /proc tells it.
mode_t CurrentUmask() {
#ifdef __EMSCRIPTEN__
  // The browser's file system applies none (and reports 0777).
  return 0;
#else
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned int mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
#endif
}

// Writes `bytes` to a new temporary file in `folder`, flushed, and hands it
// back still open and locked; its path in `tempPath`. It is made readable by
// its owner alone and only then given `mode` (0666 minus the umask when
// negative): nobody else can open it while it holds the new bytes of a
// private list.
int WriteTemporaryFile(const std::string& folder, std::string_view bytes, int mode, std::string& tempPath,
                       FileDescriptor& temp) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + "-" + std::to_string(Nanoseconds()) + std::string(kTempSuffix);
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && errno != EEXIST) return errno;
    if (fd < 0) continue;
    // Locked, the file is ours. A clean-up that came between the open and
    // the lock holds it or has removed it: another name is tried. Where
    // nothing can be locked, the name and the age keep the file.
    struct stat info {};
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool heldByCleanUp = !locked && errno == EWOULDBLOCK;
    if (heldByCleanUp || (locked && ::fstat(fd, &info) == 0 && info.st_nlink == 0)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return EEXIST;

  temp = FileDescriptor(fd);
  const mode_t finalMode = mode >= 0 ? static_cast<mode_t>(mode) : (0666 & ~CurrentUmask());
  int failure = 0;
  if (::fchmod(temp.get(), finalMode) != 0) failure = errno;
  if (failure == 0) failure = WriteAllToDescriptor(temp.get(), bytes);
  if (failure == 0 && ::fsync(temp.get()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(tempPath.c_str());
    temp.Close();
  }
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
  std::string path = fullPath;
  if (keepsMode) {
    // A read-only file stays as it is, as it would on a write-protected disk.
    if (::faccessat(AT_FDCWD, fullPath.c_str(), W_OK, AT_EACCESS) != 0) return ErrorFromErrno(errno);
    mode = static_cast<int>(target.st_mode & 0777);
    // A link to a file is written through: the file it leads to (a list
    // shared from another folder) gets the new bytes, the link stays.
    if (S_ISLNK(name.st_mode)) {
      char resolved[PATH_MAX];
      if (::realpath(fullPath.c_str(), resolved) == nullptr) return ErrorFromErrno(errno);
      path = resolved;
    }
  }

  const std::string folder = path.substr(0, path.rfind('/'));
  std::string tempPath;
  FileDescriptor temp(-1);
  if (const int failure = WriteTemporaryFile(folder, bytes, mode, tempPath, temp); failure != 0) {
    return failure == EEXIST ? error::kDeviceIo : ErrorFromErrno(failure);
  }
  // The lock is held until the file has its name.
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int failure = errno;
    ::unlink(tempPath.c_str());
    return ErrorFromErrno(failure);
  }
  temp.Close();  // flushed already: close can report nothing more
  SyncFolder(folder);
  return error::kNone;
}

int PlaceNewHostFile(const std::string& fullPath, std::string_view bytes, bool& existed) {
  existed = false;
  const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
  std::string tempPath;
  FileDescriptor temp(-1);
  if (const int failure = WriteTemporaryFile(folder, bytes, -1, tempPath, temp); failure != 0) {
    return failure == EEXIST ? error::kDeviceIo : ErrorFromErrno(failure);
  }
  if (const int failure = RenameWithoutReplacing(tempPath, fullPath); failure != 0) {
    ::unlink(tempPath.c_str());
    existed = failure == EEXIST;
    return ErrorFromErrno(failure);
  }
  temp.Close();
  SyncFolder(folder);
  return error::kNone;
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  std::vector<std::pair<std::string, pid_t>> candidates;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (const std::optional<pid_t> writer = TemporaryFileWriter(entry->d_name)) {
      candidates.emplace_back(folder + "/" + entry->d_name, *writer);
    }
  }
  dir.reset();
  const time_t now = ::time(nullptr);
  for (const auto& [path, writer] : candidates) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A writer at work may not have locked the file it has just made.
    const bool young = now - info.st_mtime < kStaleAfterSeconds;
    if (young && IsRunning(writer)) continue;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      // Held: its writer is at work. Where nothing can be locked, the name
      // and the age tell.
      if (errno == EWOULDBLOCK || IsRunning(writer) || young) continue;
    }
    // Removed while the lock is held, and only the file that was locked.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_ino == info.st_ino && named.st_dev == info.st_dev) {
      ::unlink(path.c_str());
    }
  }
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
