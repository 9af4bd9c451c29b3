/*
 * Finds names on disk whatever their case, and settles what an output path leads to before bytes
 * are written there. LookUpOutput must run first: it fills an OutputTarget with a kind and, for a
 * terminal or a pipe, a stream that is already open. WriteOutput then goes by that kind and does
 * not look the path up again. Failures travel as short texts in `problem` or as the returned
 * string, where an empty text means success.
 */
#include "exchange/exchange_files.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace travo {

namespace {

namespace fs = std::filesystem;

// Numbers without a phrase of their own, error::kNone among them, fall to the general text, so
// callers test for kNone first.
std::string ErrorText(int number) {
  switch (number) {
    case error::kFileNotFound:
    case error::kPathNotFound: return "its folder does not exist";
    case error::kPermissionDenied: return "permission denied";
    case error::kDiskFull: return "the disk is full";
    case error::kBadFileName: return "the file system refuses the name";
    case error::kTooFewFiles: return "too many files are open";
    default: return "input/output error";
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters of `b`
  // as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// A bare "list.txt" has an empty parent path; "." stands for the current folder, so that there is
// something to look up.
fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A terminal or a pipe, opened for writing; refused otherwise.
void OpenStream(HostFiles& files, const fs::path& path, HostPath::Kind kind, OutputTarget& target) {
  // Refused until the last line, so each early return below leaves a refusal with its reason.
  target.kind = OutputTarget::Kind::kRefused;
  if (kind == HostPath::Kind::kSocket) {
    target.problem = "it is a socket, not a file";
    return;
  }
  if (kind != HostPath::Kind::kFifo && kind != HostPath::Kind::kCharacterDevice) {
    target.problem = "it is a device, not a file";
    return;
  }
  bool nobodyReads = false;
  std::string problem;
  target.stream = files.OpenStream(path, nobodyReads, problem);
  if (!target.stream) {
    target.problem = nobodyReads ? "it is a pipe that nobody reads" : problem;
    return;
  }
  // Whether a character device is a terminal is asked of the open stream, so it is opened first
  // and given up again if it is none.
  if (kind == HostPath::Kind::kCharacterDevice && !target.stream->IsTerminal()) {
    target.stream.reset();
    target.problem = "it is a device, not a file or a terminal; only those are written to";
    return;
  }
  target.kind = OutputTarget::Kind::kStream;
}

}  // namespace

bool FindNameInAnyCase(HostFiles& files, const fs::path& folder, const std::string& name, std::string& found,
                       std::string& problem) {
  found = name;
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  // The exact name wins; the folder is listed only when that is missing. Links are not followed
  // here, so a link counts as a name that exists.
  const HostPath named = files.LookUp(where / name, false);
  if (named.kind != HostPath::Kind::kMissing) {
    if (named.kind != HostPath::Kind::kFailed) return true;
    problem = named.problem;
    return false;
  }
  std::vector<std::string> names;
  if (!files.ListFolder(where, names, problem)) return false;
  const auto same = std::find_if(names.begin(), names.end(),
                                 [&name](const std::string& other) { return SameIgnoringCase(other, name); });
  // Among names that differ only in case, the first one listed is taken. Without a match `found`
  // keeps `name` and the result is still true.
  if (same != names.end()) found = *same;
  return true;
}

void LookUpOutput(HostFiles& files, const fs::path& path, OutputTarget& target) {
  // Clears what an earlier look-up left, an open stream included, and sets the kind back to
  // kRefused.
  target = {};
  target.path = path;
  const HostPath named = files.LookUp(path, false);
  switch (named.kind) {
    case HostPath::Kind::kFailed: target.problem = named.problem; return;
    case HostPath::Kind::kMissing: {
      // Nothing of that name; its folder must be there to write into.
      const HostPath folder = files.LookUp(FolderOf(path), true);
      if (folder.kind == HostPath::Kind::kFailed) {
        target.problem = folder.problem;
      } else if (folder.kind != HostPath::Kind::kFolder) {
        target.problem = "its folder does not exist";
      } else {
        target.kind = OutputTarget::Kind::kNew;
      }
      return;
    }
    case HostPath::Kind::kFolder: target.problem = "it is a folder"; return;
    case HostPath::Kind::kFile: target.kind = OutputTarget::Kind::kFile; return;
    case HostPath::Kind::kLink: break;
    default: OpenStream(files, path, named.kind, target); return;
  }
  // The name is a link, so a second look-up follows it and the kind of its destination decides.
  const HostPath reached = files.LookUp(path, true);
  switch (reached.kind) {
    case HostPath::Kind::kMissing: target.problem = "it is a link that leads nowhere"; return;
    case HostPath::Kind::kFailed: target.problem = reached.problem; return;
    case HostPath::Kind::kFolder: target.problem = "it is a folder"; return;
    case HostPath::Kind::kFile:
      // The file the link leads to is replaced; the link stays a link.
      if (files.Resolve(path, target.path, target.problem)) target.kind = OutputTarget::Kind::kFile;
      // When Resolve fails, the kind is still kRefused and `problem` holds the reason.
      return;
    default: OpenStream(files, path, reached.kind, target); return;
  }
}

// Needs a target filled by LookUpOutput. A stream target serves for one call, since its stream is
// closed and released here.
std::string WriteOutput(HostFiles& files, OutputTarget& target, std::string_view bytes) {
  switch (target.kind) {
    case OutputTarget::Kind::kRefused: return target.problem;
    case OutputTarget::Kind::kStream: {
      std::string problem = target.stream->WriteAndClose(bytes);
      target.stream.reset();
      return problem;
    }
    case OutputTarget::Kind::kNew:
    case OutputTarget::Kind::kFile: break;
  }
  std::error_code ignored;
  // With the full path, FolderOf names the actual folder instead of ".".
  const fs::path full = fs::absolute(target.path, ignored);
  files.RemoveStaleTemporaryFiles(FolderOf(full));
  if (target.kind == OutputTarget::Kind::kNew) {
    bool existed = false;
    const int result = files.PlaceNewFile(full, bytes, existed);
    // Tested before `result`, so that a file made since the look-up gets its own message rather
    // than a general error text.
    if (existed) return "it exists now (made by another program meanwhile); --force replaces it";
    return result == error::kNone ? std::string() : ErrorText(result);
  }
  const int result = files.ReplaceFile(full, bytes);
  return result == error::kNone ? std::string() : ErrorText(result);
}

}  // namespace travo
