#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace travo {

// Another file system, every call passed through: a wrapper overrides only
// what it changes, and no call falls back to the base's defaults by being
// forgotten (CreateNewFile's default is not the disk's exclusive create).
// `inner` must outlive it.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  int ReadFile(std::string_view path, std::string& bytes) override { return inner_.ReadFile(path, bytes); }
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override {
    return inner_.ReadBlocks(path, blockLength, take);
  }
  int ReplaceFile(std::string_view path, std::string_view bytes) override {
    return inner_.ReplaceFile(path, bytes);
  }
  int PlaceNewFile(std::string_view path, std::string_view bytes) override {
    return inner_.PlaceNewFile(path, bytes);
  }
  bool FileExists(std::string_view path) override { return inner_.FileExists(path); }
  int CreateNewFile(std::string_view path) override { return inner_.CreateNewFile(path); }
  int DeleteFile(std::string_view path) override { return inner_.DeleteFile(path); }
  int ListNames(std::string_view drive, std::string_view extension,
                std::vector<std::string>& names) override {
    return inner_.ListNames(drive, extension, names);
  }

 protected:
  FileSystem& Inner() { return inner_; }

 private:
  FileSystem& inner_;
};

}  // namespace travo
