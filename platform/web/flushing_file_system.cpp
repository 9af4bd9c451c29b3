#include "platform/web/flushing_file_system.h"

#include <utility>

namespace travo {

FlushingFileSystem::FlushingFileSystem(FileSystem& drives, Flush flush)
    : ForwardingFileSystem(drives), flush_(std::move(flush)) {}

int FlushingFileSystem::ReplaceFile(std::string_view path, std::string_view bytes) {
  return Flushed(Inner().ReplaceFile(path, bytes));
}

int FlushingFileSystem::PlaceNewFile(std::string_view path, std::string_view bytes) {
  return Flushed(Inner().PlaceNewFile(path, bytes));
}

int FlushingFileSystem::CreateNewFile(std::string_view path) { return Flushed(Inner().CreateNewFile(path)); }

int FlushingFileSystem::DeleteFile(std::string_view path) { return Flushed(Inner().DeleteFile(path)); }

}  // namespace travo
