#include "platform/web/flushing_file_system.h"

#include <utility>

namespace travo {

FlushingFileSystem::FlushingFileSystem(FileSystem& drives, Flush flush)
    : drives_(drives), flush_(std::move(flush)) {}

int FlushingFileSystem::ReadFile(std::string_view path, std::string& bytes) {
  return drives_.ReadFile(path, bytes);
}

int FlushingFileSystem::ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) {
  return drives_.ReadBlocks(path, blockLength, take);
}

int FlushingFileSystem::ReplaceFile(std::string_view path, std::string_view bytes) {
  const int result = drives_.ReplaceFile(path, bytes);
  return result != error::kNone || !flush_ ? result : flush_();
}

bool FlushingFileSystem::FileExists(std::string_view path) { return drives_.FileExists(path); }

int FlushingFileSystem::DeleteFile(std::string_view path) {
  const int result = drives_.DeleteFile(path);
  return result != error::kNone || !flush_ ? result : flush_();
}

int FlushingFileSystem::ListNames(std::string_view drive, std::string_view extension,
                                  std::vector<std::string>& names) {
  return drives_.ListNames(drive, extension, names);
}

}  // namespace travo
