#include "exchange/exchange_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace travo {

namespace {

namespace fs = std::filesystem;

std::string ErrorText(int number) {
  switch (number) {
    case error::kFileNotFound:
    case error::kPathNotFound: return "its folder does not exist";
    case error::kPermissionDenied: return "permission denied";
    case error::kDiskFull: return "the disk is full";
    case error::kBadFileName: return "the file system refuses the name";
    case error::kTooFewFiles: return "too many files are open";
    default: return "input/output error";
  }
}

// What a failed look-up of a name says, in the words of the system.
std::string LookUpProblem(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return "its folder does not exist";
    case EACCES: return "permission denied (a folder on the way cannot be searched)";
    case ENAMETOOLONG: return "the name is longer than the system allows";
    case ELOOP: return "the links in its path make a loop";
    default: return std::strerror(err);
  }
}

std::string TooLarge(std::size_t limit) {
  return "larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// A terminal or a pipe, opened for writing; refused otherwise.
void OpenStream(const fs::path& path, const struct stat& info, OutputTarget& target) {
  target.kind = OutputTarget::Kind::kRefused;
  if (S_ISSOCK(info.st_mode)) {
    target.problem = "it is a socket, not a file";
    return;
  }
  if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
    target.problem = "it is a device, not a file";
    return;
  }
  // Non-blocking, so that a FIFO nobody reads cannot hang the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    target.problem = errno == ENXIO ? "it is a pipe that nobody reads" : std::strerror(errno);
    return;
  }
  target.stream = FileDescriptor(fd);
  if (S_ISCHR(info.st_mode) && ::isatty(fd) == 0) {
    target.stream.Close();
    target.problem = "it is a device, not a file or a terminal; only those are written to";
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  target.kind = OutputTarget::Kind::kStream;
}

}  // namespace

ReadOutcome ReadBoundedDescriptor(int fd, std::size_t limit, std::string& bytes, std::string& problem) {
  bytes.clear();
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
    return ReadOutcome::kUnreadable;
  }
  if (S_ISDIR(status.st_mode)) {
    problem = "it is a folder";
    return ReadOutcome::kFolder;
  }
  if (S_ISREG(status.st_mode)) {
    if (static_cast<unsigned long long>(status.st_size) > limit) {
      problem = TooLarge(limit);
      return ReadOutcome::kTooLarge;
    }
    // One buffer of the file's size (and a byte to see that it has not grown).
    bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
  }
  // A pipe or a file that grows is read up to the bound and a byte more, to tell.
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      problem = std::strerror(errno);
      bytes.clear();
      return ReadOutcome::kUnreadable;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > limit) {
      problem = TooLarge(limit);
      bytes.clear();
      bytes.shrink_to_fit();
      return ReadOutcome::kTooLarge;
    }
  }
  return ReadOutcome::kRead;
}

ReadOutcome ReadBoundedFile(const fs::path& path, std::size_t limit, std::string& bytes,
                            std::string& problem) {
  bytes.clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    const int err = errno;
    problem = err == ENAMETOOLONG || err == ELOOP ? LookUpProblem(err) : std::strerror(err);
    return err == ENOENT || err == ENOTDIR ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  }
  return ReadBoundedDescriptor(file.get(), limit, bytes, problem);
}

bool FindNameInAnyCase(const fs::path& folder, const std::string& name, std::string& found,
                       std::string& problem) {
  found = name;
  const std::string where = folder.empty() ? std::string(".") : folder.string();
  struct stat info {};
  if (::lstat((where + "/" + name).c_str(), &info) == 0) return true;
  if (errno != ENOENT) {
    problem = LookUpProblem(errno);
    return false;
  }
  std::unique_ptr<DIR, DirCloser> dir(::opendir(where.c_str()));
  if (!dir) {
    problem = LookUpProblem(errno);
    return false;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  return true;
}

void LookUpOutput(const fs::path& path, OutputTarget& target) {
  target = {};
  target.path = path;
  struct stat name {};
  if (::lstat(path.c_str(), &name) != 0) {
    const int err = errno;
    if (err != ENOENT) {
      target.problem = LookUpProblem(err);
      return;
    }
    // Nothing of that name; its folder must be there to write into.
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0) {
      target.problem = LookUpProblem(errno);
    } else if (!S_ISDIR(folder.st_mode)) {
      target.problem = "its folder does not exist";
    } else {
      target.kind = OutputTarget::Kind::kNew;
    }
    return;
  }
  if (S_ISDIR(name.st_mode)) {
    target.problem = "it is a folder";
    return;
  }
  if (S_ISREG(name.st_mode)) {
    target.kind = OutputTarget::Kind::kFile;
    return;
  }
  if (S_ISLNK(name.st_mode)) {
    struct stat reached {};
    if (::stat(path.c_str(), &reached) != 0) {
      target.problem = errno == ENOENT ? "it is a link that leads nowhere" : LookUpProblem(errno);
      return;
    }
    if (S_ISDIR(reached.st_mode)) {
      target.problem = "it is a folder";
      return;
    }
    if (S_ISREG(reached.st_mode)) {
      // The file the link leads to is replaced; the link stays a link.
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved) == nullptr) {
        target.problem = LookUpProblem(errno);
        return;
      }
      target.path = resolved;
      target.kind = OutputTarget::Kind::kFile;
      return;
    }
    OpenStream(path, reached, target);
    return;
  }
  OpenStream(path, name, target);
}

std::string WriteOutput(OutputTarget& target, std::string_view bytes) {
  switch (target.kind) {
    case OutputTarget::Kind::kRefused: return target.problem;
    case OutputTarget::Kind::kStream: {
      const int failure = WriteAllToDescriptor(target.stream.get(), bytes);
      if (failure == 0 && target.stream.Close() == 0) return {};
      return std::strerror(failure != 0 ? failure : errno);
    }
    case OutputTarget::Kind::kNew:
    case OutputTarget::Kind::kFile: break;
  }
  std::error_code ignored;
  const fs::path full = fs::absolute(target.path, ignored);
  RemoveStaleTemporaryFiles(FolderOf(full));
  if (target.kind == OutputTarget::Kind::kNew) {
    bool existed = false;
    const int result = PlaceNewHostFile(full.string(), bytes, existed);
    if (existed) return "it exists now (made by another program meanwhile); --force replaces it";
    return result == error::kNone ? std::string() : ErrorText(result);
  }
  const int result = ReplaceHostFile(full.string(), bytes);
  return result == error::kNone ? std::string() : ErrorText(result);
}

}  // namespace travo
