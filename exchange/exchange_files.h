#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/posix/host_file.h"

namespace travo {

// No list needs more: 5000 entries of a few words each fit in well under 1 MB.
inline constexpr std::size_t kLargestExchangeFile = 64 * 1024 * 1024;

enum class ReadOutcome { kRead, kMissing, kFolder, kUnreadable, kTooLarge };

// Reads a file of the machine whole, but never more than `limit` bytes;
// `problem` says what went wrong otherwise. A regular file is read into a
// buffer of its own size, with no copy.
ReadOutcome ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                            std::string& problem);
// The same from an open descriptor (standard input).
ReadOutcome ReadBoundedDescriptor(int fd, std::size_t limit, std::string& bytes, std::string& problem);

// The name in `folder` that equals `name` in any case, as the trainer matches
// names; `name` itself when there is none. False (with `problem`) when the
// folder cannot be read.
bool FindNameInAnyCase(const std::filesystem::path& folder, const std::string& name, std::string& found,
                       std::string& problem);

// What an output name stands for, looked up before anything is written.
struct OutputTarget {
  enum class Kind {
    kRefused,  // `problem` says why
    kNew,      // nothing of that name: a new file, which must not replace one made meanwhile
    kFile,     // a regular file (or the file a link leads to): replaced whole, with --force
    kStream,   // a terminal or a pipe: written to as it is
  };
  Kind kind = Kind::kRefused;
  std::filesystem::path path;  // the file to write or replace
  std::string problem;
  FileDescriptor stream{-1};
};

// Looks up `path` without following anything that could replace a device:
// a folder, a device that is not a terminal, a socket or a link that leads
// nowhere is refused; a FIFO nobody reads is refused rather than waited for.
void LookUpOutput(const std::filesystem::path& path, OutputTarget& target);

// Writes `bytes` to the target: a new file appears whole or not at all and
// never over one that appeared since the look-up ("exists" then); a file is
// replaced atomically. Stale temporary files of the folder go first. Returns
// an empty text or what went wrong.
std::string WriteOutput(OutputTarget& target, std::string_view bytes);

}  // namespace travo
