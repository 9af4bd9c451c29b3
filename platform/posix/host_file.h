#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace travo {

// The system's error number for an errno value; ENOMEM throws std::bad_alloc.
int ErrorFromErrno(int err);

// Owns a descriptor; Close() reports the error a write may only show at close.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  int Close();

 private:
  int fd_;
};

// Replaces the file at a path of the machine atomically: a temporary file in
// the same folder, readable by its owner alone until it holds every byte,
// flushed, then renamed over it. The old file stays whole on failure. A
// regular file keeps its permissions, and a link to one is written through
// (the link stays); anything else of that name (a link that leads nowhere or
// to a device, a FIFO) is replaced by a new file that gets 0666 minus the
// umask. Returns 0 or the system's error number.
int ReplaceHostFile(const std::string& fullPath, std::string_view bytes);

// Puts a new file at a path of the machine as ReplaceHostFile does, except
// that it never replaces anything: when a file of that name appeared since
// the caller looked, `existed` is set and the other file stays.
int PlaceNewHostFile(const std::string& fullPath, std::string_view bytes, bool& existed);

// Writes all of `bytes`, again after an interruption; 0 or the errno value.
int WriteAllToDescriptor(int fd, std::string_view bytes);

// Removes from `folder` the temporary files of ReplaceHostFile that no
// writer holds any more (a killed save's); nothing else.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Reads an open regular file from its start in blocks of at most
// `blockLength` bytes, one buffer; holes come as zeros without being read.
int ReadHostBlocks(int fd, std::size_t blockLength, const FileSystem::BlockReader& take);

}  // namespace travo
