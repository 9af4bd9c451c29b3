#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace travo::testing {

enum class WriteFault {
  kNone,
  kDiskFull,          // 61 before anything is written
  kPermissionDenied,  // 70
  kNotReady,          // 71
  kHalfWritten,       // the real write, stopped by a file size limit half-way through the bytes
  kNumber,            // the number given to InjectNumber, whatever it is
  kOutOfMemory,       // std::bad_alloc, as from an allocation that fails
};

// Another file system, except that every replace fails as set, and reads run
// out of memory when told to. Everything else passes through.
class FaultyFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  void Inject(WriteFault fault) { fault_ = fault; }
  void InjectNumber(int number) {
    fault_ = WriteFault::kNumber;
    number_ = number;
  }
  // Reading the file of that path throws std::bad_alloc; "" for none.
  void RunOutOfMemoryReading(std::string path) { outOfMemoryPath_ = std::move(path); }
  int ReplaceCalls() const { return replaceCalls_; }

  int ReadFile(std::string_view path, std::string& bytes) override;
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override;
  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  // A new name meets the same faults as a replace.
  int PlaceNewFile(std::string_view path, std::string_view bytes) override;

 private:
  int ReplaceHalfWay(std::string_view path, std::string_view bytes);
  void MayRunOutOfMemory(std::string_view path) const;

  WriteFault fault_ = WriteFault::kNone;
  int number_ = 0;
  std::string outOfMemoryPath_;
  int replaceCalls_ = 0;
};

}  // namespace travo::testing
