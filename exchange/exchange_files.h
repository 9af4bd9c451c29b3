#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace travo {

// No list needs more: 5000 entries of a few words each fit in well under 1 MB.
inline constexpr std::size_t kLargestExchangeFile = 64 * 1024 * 1024;

// The name in `folder` that equals `name` in any case, as the trainer matches
// names; `name` itself when there is none. False (with `problem`) when the
// folder cannot be read.
bool FindNameInAnyCase(HostFiles& files, const std::filesystem::path& folder, const std::string& name,
                       std::string& found, std::string& problem);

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
  std::unique_ptr<HostStream> stream;
};

// Looks up `path` without following anything that could replace a device:
// a folder, a device that is not a terminal, a socket or a link that leads
// nowhere is refused; a FIFO nobody reads is refused rather than waited for.
void LookUpOutput(HostFiles& files, const std::filesystem::path& path, OutputTarget& target);

// Writes `bytes` to the target: a new file appears whole or not at all and
// never over one that appeared since the look-up ("exists" then); a file is
// replaced atomically. Stale temporary files of the folder go first. Returns
// an empty text or what went wrong.
std::string WriteOutput(HostFiles& files, OutputTarget& target, std::string_view bytes);

}  // namespace travo
