#pragma once

#include <string>
#include <string_view>

namespace travo {

// The system's error number for an errno value.
int ErrorFromErrno(int err);

// Owns a descriptor; Close() reports the error a write may only show at close.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  int Close();

 private:
  int fd_;
};

// Replaces the file at a path of the machine atomically: a temporary file in
// the same folder, flushed, then renamed over it. The old file stays whole on
// failure. Returns 0 or the system's error number.
int ReplaceHostFile(const std::string& fullPath, std::string_view bytes);

}  // namespace travo
