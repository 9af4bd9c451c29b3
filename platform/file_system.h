#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kTooFewFiles = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// Paths are DOS-style byte strings of the machine's code page: an optional drive prefix
// "A:" to "F:" and a plain name such as "BEELIST.LST". Every call returns 0 or
// an error number; nothing throws but an allocation that fails.
class FileSystem {
 public:
  // A piece of a file in order: `zeros` bytes of value 0 (a hole of a sparse
  // file, known without reading it), then `bytes`.
  struct Block {
    std::uint64_t zeros = 0;
    std::string_view bytes;
  };
  // Takes one block; false stops the read.
  using BlockReader = std::function<bool(const Block& block)>;

  virtual ~FileSystem() = default;

  // The whole file, however long: for tools and tests. The program reads with
  // ReadBlocks and ReadFileUpTo, whose memory does not grow with the file.
  virtual int ReadFile(std::string_view path, std::string& bytes) = 0;
  // Hands the file to `take` from its start, `bytes` at most `blockLength`
  // long and read into one buffer. The default cuts what ReadFile gives, which
  // serves files held in memory; a disk overrides it.
  virtual int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take);
  // Replaces the whole file atomically: the old file stays whole on failure.
  virtual int ReplaceFile(std::string_view path, std::string_view bytes) = 0;
  // Writes a file under a name that was free, whole or not at all; when a
  // name of that form appeared meanwhile (another trainer's save), it stays
  // and the result is 58. The default suits files held in memory; a disk
  // overrides it.
  virtual int PlaceNewFile(std::string_view path, std::string_view bytes);
  // True when the folder holds the name in any form: a file, a folder, a FIFO,
  // a device or a link, also one that leads nowhere. Replacing it would remove it.
  virtual bool FileExists(std::string_view path) = 0;
  // Creates an empty file where the name is free; a name that exists in any
  // form is left as it is (58). The default suits files held in memory, where
  // nothing can come between the test and the write; a disk overrides it.
  virtual int CreateNewFile(std::string_view path);
  virtual int DeleteFile(std::string_view path) = 0;
  // Names (ASCII letters in upper case, bytes of the machine's code page) in the folder of `drive` ("" =
  // current drive) whose extension is `extension` (such as ".LST"), directories included, in the order the
  // folder gives them.
  virtual int ListNames(std::string_view drive, std::string_view extension,
                        std::vector<std::string>& names) = 0;

  // The first `limit` bytes of the file, or all of it when it is shorter.
  int ReadFileUpTo(std::string_view path, std::size_t limit, std::string& bytes);
};

}  // namespace travo
