#include "support/sparse_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace travo::testing {

std::string MakeSparseFile(const std::string& path, std::uint64_t length,
                           const std::vector<std::pair<std::uint64_t, std::string>>& pieces) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot create the file: ") + std::strerror(errno);
  std::string problem;
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    problem = std::string("the file system holds no file that large: ") + std::strerror(errno);
  } else if (::lseek(fd, 0, SEEK_DATA) >= 0 || errno != ENXIO) {
    problem = "the file system does not report the holes of a sparse file";
  }
  for (const auto& [offset, bytes] : pieces) {
    if (!problem.empty()) break;
    if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) !=
        static_cast<ssize_t>(bytes.size())) {
      problem = std::string("cannot write into the file: ") + std::strerror(errno);
    }
  }
  ::close(fd);
  if (!problem.empty()) ::unlink(path.c_str());
  return problem;
}

}  // namespace travo::testing
