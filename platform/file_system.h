#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// Error numbers the system tells apart; the rest follow the same numbering.
namespace error {
inline constexpr int kNone = 0;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kTooFewFiles = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// Paths are DOS-style byte strings in code page 437: an optional drive prefix
// "A:" to "F:" and a plain name such as "BEELIST.LST". Every call returns 0 or
// an error number; nothing throws.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int ReadFile(std::string_view path, std::string& bytes) = 0;
  // Replaces the whole file atomically: the old file stays whole on failure.
  virtual int ReplaceFile(std::string_view path, std::string_view bytes) = 0;
  // True when the file can be opened for reading.
  virtual bool FileExists(std::string_view path) = 0;
  virtual int DeleteFile(std::string_view path) = 0;
  // Names (upper case, code page 437) in the folder of `drive` ("" = current
  // drive) whose extension is `extension` (such as ".LST"), directories
  // included, in the order the folder gives them.
  virtual int ListNames(std::string_view drive, std::string_view extension,
                        std::vector<std::string>& names) = 0;
};

}  // namespace travo
