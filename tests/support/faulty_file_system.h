#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace travo::testing {

enum class WriteFault {
  kNone,
  kDiskFull,          // 61 before anything is written
  kPermissionDenied,  // 70
  kNotReady,          // 71
  kHalfWritten,       // the real write, stopped by a file size limit half-way through the bytes
};

// Another file system, except that every replace fails as set. Reads, tests,
// deletes and listings pass through.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  void Inject(WriteFault fault) { fault_ = fault; }
  int ReplaceCalls() const { return replaceCalls_; }

  int ReadFile(std::string_view path, std::string& bytes) override { return inner_.ReadFile(path, bytes); }
  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override { return inner_.FileExists(path); }
  int DeleteFile(std::string_view path) override { return inner_.DeleteFile(path); }
  int ListNames(std::string_view drive, std::string_view extension, std::vector<std::string>& names) override {
    return inner_.ListNames(drive, extension, names);
  }

 private:
  int ReplaceHalfWay(std::string_view path, std::string_view bytes);

  FileSystem& inner_;
  WriteFault fault_ = WriteFault::kNone;
  int replaceCalls_ = 0;
};

}  // namespace travo::testing
