#include "support/faulty_file_system.h"

#include <sys/resource.h>

#include <csignal>
#include <new>

namespace travo::testing {

void FaultyFileSystem::MayRunOutOfMemory(std::string_view path) const {
  if (!outOfMemoryPath_.empty() && path == outOfMemoryPath_) throw std::bad_alloc();
}

int FaultyFileSystem::ReadFile(std::string_view path, std::string& bytes) {
  MayRunOutOfMemory(path);
  return Inner().ReadFile(path, bytes);
}

int FaultyFileSystem::ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) {
  MayRunOutOfMemory(path);
  return Inner().ReadBlocks(path, blockLength, take);
}

int FaultyFileSystem::PlaceNewFile(std::string_view path, std::string_view bytes) {
  if (fault_ != WriteFault::kNone) return FileSystem::PlaceNewFile(path, bytes);
  ++replaceCalls_;
  return Inner().PlaceNewFile(path, bytes);
}

int FaultyFileSystem::ReplaceFile(std::string_view path, std::string_view bytes) {
  ++replaceCalls_;
  switch (fault_) {
    case WriteFault::kNone: return Inner().ReplaceFile(path, bytes);
    case WriteFault::kDiskFull: return error::kDiskFull;
    case WriteFault::kPermissionDenied: return error::kPermissionDenied;
    case WriteFault::kNotReady: return error::kDiskNotReady;
    case WriteFault::kHalfWritten: return ReplaceHalfWay(path, bytes);
    case WriteFault::kNumber: return number_;
    case WriteFault::kOutOfMemory: throw std::bad_alloc();
  }
  return error::kDeviceIo;
}

int FaultyFileSystem::ReplaceHalfWay(std::string_view path, std::string_view bytes) {
  // The limit turns the write past it into EFBIG, also for root; without the
  // signal ignored, the process would die of SIGXFSZ instead.
  rlimit saved{};
  if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return error::kDeviceIo;
  rlimit half = saved;
  half.rlim_cur = bytes.size() / 2;
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  int result = error::kDeviceIo;
  if (::setrlimit(RLIMIT_FSIZE, &half) == 0) {
    result = Inner().ReplaceFile(path, bytes);
    ::setrlimit(RLIMIT_FSIZE, &saved);
  }
  std::signal(SIGXFSZ, previous);
  return result;
}

}  // namespace travo::testing
