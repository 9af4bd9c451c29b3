#include "exchange/exchange_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "platform/posix/host_file.h"

namespace travo {

namespace {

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

}  // namespace

ReadOutcome ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                            std::string& problem) {
  bytes.clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    const int err = errno;
    problem = std::strerror(err);
    return err == ENOENT || err == ENOTDIR ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    problem = std::strerror(errno);
    return ReadOutcome::kUnreadable;
  }
  if (S_ISDIR(status.st_mode)) {
    problem = "it is a folder";
    return ReadOutcome::kFolder;
  }
  if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > limit) {
    problem = "larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
    return ReadOutcome::kTooLarge;
  }
  // A pipe or a file that grows is read up to the bound and a byte more, to tell.
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      problem = std::strerror(errno);
      bytes.clear();
      return ReadOutcome::kUnreadable;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > limit) {
      problem = "larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
      bytes.clear();
      return ReadOutcome::kTooLarge;
    }
  }
  return ReadOutcome::kRead;
}

std::string PlaceFile(const std::filesystem::path& path, std::string_view bytes, bool replace) {
  std::error_code ignored;
  const auto status = std::filesystem::symlink_status(path, ignored);
  if (std::filesystem::is_directory(std::filesystem::status(path, ignored))) return "it is a folder";
  if (std::filesystem::exists(status) && !replace) return "it exists; --force replaces it";
  const int result = ReplaceHostFile(std::filesystem::absolute(path, ignored).string(), bytes);
  return result == error::kNone ? std::string() : ErrorText(result);
}

}  // namespace travo
