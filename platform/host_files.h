#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

enum class ReadOutcome { kRead, kMissing, kFolder, kUnreadable, kTooLarge };

// What a path of the machine names.
struct HostPath {
  enum class Kind {
    kFailed,   // the look-up failed: `problem` says why
    kMissing,  // nothing of that name in a folder that is there
    kFile,     // a regular file
    kFolder,
    kLink,  // a symbolic link, when links are not followed
    kFifo,
    kCharacterDevice,  // a terminal among them
    kSocket,
    kOther,  // a block device or what else a system has
  };
  Kind kind = Kind::kFailed;
  std::string problem;
};

// A terminal or a FIFO opened for writing.
class HostStream {
 public:
  virtual ~HostStream() = default;
  virtual bool IsTerminal() const = 0;
  // Writes all of `bytes` and closes; an empty text or what went wrong.
  virtual std::string WriteAndClose(std::string_view bytes) = 0;
};

// The files of the machine by their own paths, for the converters: the few
// things they do to files, with failures as texts in the system's words.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // Reads a file whole, but never more than `limit` bytes; `problem` says
  // what went wrong otherwise.
  virtual ReadOutcome ReadFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                               std::string& problem) = 0;
  // The same from the program's standard input.
  virtual ReadOutcome ReadStandardInput(std::size_t limit, std::string& bytes, std::string& problem) = 0;

  // What `path` names; with `followLink` a final link stands for what it
  // leads to (kMissing when that is nothing).
  virtual HostPath LookUp(const std::filesystem::path& path, bool followLink) = 0;
  // The path with every link resolved; false (with `problem`) when that fails.
  virtual bool Resolve(const std::filesystem::path& path, std::filesystem::path& resolved,
                       std::string& problem) = 0;
  // The names a folder holds, in the order it gives them.
  virtual bool ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names,
                          std::string& problem) = 0;

  // Opens a terminal or a FIFO for writing, never waiting for a reader: null
  // with `nobodyReads` set for a FIFO nobody reads, or with `problem`.
  virtual std::unique_ptr<HostStream> OpenStream(const std::filesystem::path& path, bool& nobodyReads,
                                                 std::string& problem) = 0;
  // A new file appears whole or not at all and never replaces one: when a
  // file of that name appeared since the caller looked, `existed` is set.
  // Returns 0 or the system's error number.
  virtual int PlaceNewFile(const std::filesystem::path& fullPath, std::string_view bytes, bool& existed) = 0;
  // Replaces a file atomically; the old one stays whole on failure. 0 or the
  // system's error number.
  virtual int ReplaceFile(const std::filesystem::path& fullPath, std::string_view bytes) = 0;
  // Removes the temporary files of replaces whose writer is gone.
  virtual void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) = 0;
};

}  // namespace travo
