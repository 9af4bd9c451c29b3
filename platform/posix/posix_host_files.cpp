#include "platform/posix/posix_host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/posix/host_file.h"

namespace travo {

namespace {

namespace fs = std::filesystem;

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

HostPath::Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return HostPath::Kind::kFile;
  if (S_ISDIR(mode)) return HostPath::Kind::kFolder;
  if (S_ISLNK(mode)) return HostPath::Kind::kLink;
  if (S_ISFIFO(mode)) return HostPath::Kind::kFifo;
  if (S_ISCHR(mode)) return HostPath::Kind::kCharacterDevice;
  if (S_ISSOCK(mode)) return HostPath::Kind::kSocket;
  return HostPath::Kind::kOther;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

class DescriptorStream final : public HostStream {
 public:
  explicit DescriptorStream(FileDescriptor fd) : fd_(std::move(fd)) {}
  bool IsTerminal() const override { return ::isatty(fd_.get()) != 0; }
  std::string WriteAndClose(std::string_view bytes) override {
    const int failure = WriteAllToDescriptor(fd_.get(), bytes);
    if (failure == 0 && fd_.Close() == 0) return {};
    return std::strerror(failure != 0 ? failure : errno);
  }

 private:
  FileDescriptor fd_;
};

// A regular file is read into a buffer of its own size, with no copy; a pipe
// or a file that grows is read up to the bound and a byte more, to tell.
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
    bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
  }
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

}  // namespace

ReadOutcome PosixHostFiles::ReadFile(const fs::path& path, std::size_t limit, std::string& bytes,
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

ReadOutcome PosixHostFiles::ReadStandardInput(std::size_t limit, std::string& bytes, std::string& problem) {
  return ReadBoundedDescriptor(standardInput_, limit, bytes, problem);
}

HostPath PosixHostFiles::LookUp(const fs::path& path, bool followLink) {
  struct stat info {};
  if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    const int err = errno;
    if (err == ENOENT) return {HostPath::Kind::kMissing, {}};
    return {HostPath::Kind::kFailed, LookUpProblem(err)};
  }
  return {KindOf(info.st_mode), {}};
}

bool PosixHostFiles::Resolve(const fs::path& path, fs::path& resolved, std::string& problem) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) {
    problem = LookUpProblem(errno);
    return false;
  }
  resolved = buffer;
  return true;
}

bool PosixHostFiles::ListFolder(const fs::path& folder, std::vector<std::string>& names,
                                std::string& problem) {
  names.clear();
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) {
    problem = LookUpProblem(errno);
    return false;
  }
  while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
  return true;
}

std::unique_ptr<HostStream> PosixHostFiles::OpenStream(const fs::path& path, bool& nobodyReads,
                                                       std::string& problem) {
  nobodyReads = false;
  // Non-blocking, so that a FIFO nobody reads cannot hang the open.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    nobodyReads = errno == ENXIO;
    problem = std::strerror(errno);
    return nullptr;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<DescriptorStream>(std::move(fd));
}

int PosixHostFiles::PlaceNewFile(const fs::path& fullPath, std::string_view bytes, bool& existed) {
  return PlaceNewHostFile(fullPath.string(), bytes, existed);
}

int PosixHostFiles::ReplaceFile(const fs::path& fullPath, std::string_view bytes) {
  return ReplaceHostFile(fullPath.string(), bytes);
}

void PosixHostFiles::RemoveStaleTemporaryFiles(const fs::path& folder) {
  travo::RemoveStaleTemporaryFiles(folder.string());
}

}  // namespace travo
