#pragma once

#include <functional>

#include "platform/file_system.h"

namespace travo {

// Drives whose writes are safe only once they are flushed to lasting storage
// (the browser's IndexedDB): every replace and delete that succeeded is
// flushed before the call returns, so a tab closed right after a save keeps
// the file. A flush that fails makes the call fail with its error number.
class FlushingFileSystem final : public FileSystem {
 public:
  // Returns 0 or an error number.
  using Flush = std::function<int()>;

  // `drives` must outlive this.
  FlushingFileSystem(FileSystem& drives, Flush flush);

  int ReadFile(std::string_view path, std::string& bytes) override;
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override;
  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override;
  int DeleteFile(std::string_view path) override;
  int ListNames(std::string_view drive, std::string_view extension, std::vector<std::string>& names) override;

 private:
  FileSystem& drives_;
  Flush flush_;
};

}  // namespace travo
