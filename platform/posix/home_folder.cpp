#include "platform/posix/home_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/posix/host_file.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Reason(int number) { return std::strerror(number); }

// Missing parents are made private to the user, as the base directory rules ask.
bool MakeParents(const fs::path& folder, std::string& problem) {
  std::vector<fs::path> missing;
  for (fs::path parent = folder.parent_path(); !parent.empty() && !IsFolder(parent.string());
       parent = parent.parent_path()) {
    missing.push_back(parent);
    if (parent == parent.root_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      problem = "cannot make the folder " + it->string() + ": " + Reason(errno);
      return false;
    }
  }
  return true;
}

bool CopyFile(const std::string& from, const std::string& to, std::string& problem) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (source.get() < 0) {
    problem = "cannot read " + from + ": " + Reason(errno);
    return false;
  }
  // The copy gets the user's umask, not the installed file's read-only mode.
  FileDescriptor copy(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (copy.get() < 0) {
    problem = "cannot write " + to + ": " + Reason(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "cannot read " + from + ": " + Reason(errno);
      return false;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(copy.get(), buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        problem = "cannot write " + to + ": " + Reason(errno);
        return false;
      }
      done += put;
    }
  }
  if (::fsync(copy.get()) != 0 || copy.Close() != 0) {
    problem = "cannot write " + to + ": " + Reason(errno);
    return false;
  }
  return true;
}

bool CopySamples(const std::string& samples, const std::string& into, std::string& problem) {
  if (samples.empty()) return true;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(samples, error)) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.' || !entry.is_regular_file(error)) continue;
    if (!CopyFile(entry.path().string(), into + "/" + name, problem)) return false;
  }
  if (error) {
    problem = "cannot read the sample lists in " + samples + ": " + error.message();
    return false;
  }
  return true;
}

// True when `folder` holds something other than folders; a folder that
// cannot be read counts as holding the user's files.
bool HoldsAFile(const std::string& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_directory(error) || entry.is_symlink(error)) return true;
  }
  return static_cast<bool>(error);
}

// Whether `inner` is `outer` or a folder inside it, links resolved.
bool IsWithin(const std::string& inner, const std::string& outer) {
  std::error_code error;
  const fs::path in = fs::weakly_canonical(inner, error);
  if (error) return false;
  const fs::path out = fs::weakly_canonical(outer, error);
  if (error) return false;
  auto i = in.begin();
  for (auto o = out.begin(); o != out.end(); ++o, ++i) {
    if (o->empty()) continue;  // the trailing slash of a folder
    if (i == in.end() || *i != *o) return false;
  }
  return true;
}

// Fills a folder that is there but empty: the copies go to a folder of their
// own inside it first, then each is linked in without replacing anything.
bool SeedEmptyFolder(const std::string& folder, const std::string& samples, std::string& problem) {
  std::string pattern = folder + "/.travo-new-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    problem = "cannot make a folder in " + folder + ": " + Reason(errno);
    return false;
  }
  bool made = CopySamples(samples, pattern, problem);
  std::error_code error;
  for (auto entry = made ? fs::directory_iterator(pattern, error) : fs::directory_iterator();
       entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string from = entry->path().string();
    const std::string to = folder + "/" + entry->path().filename().string();
    if (::link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) continue;
    // A file system without hard links: a rename, over nothing that is there.
    if ((errno == EPERM || errno == EOPNOTSUPP) && ::access(to.c_str(), F_OK) != 0 &&
        ::rename(from.c_str(), to.c_str()) == 0)
      continue;
    problem = "cannot write " + to + ": " + Reason(errno);
    made = false;
    break;
  }
  fs::remove_all(pattern, error);
  return made;
}

}  // namespace

std::optional<std::string> FindSamplesFolder(const std::string& executableFolder) {
  const std::string installed = kInstalledSamplesFolder;
  for (const std::string& folder : {installed.front() == '/' ? installed : executableFolder + "/" + installed,
                                    executableFolder + "/samples"}) {
    if (IsFolder(folder)) return folder;
  }
  return std::nullopt;
}

bool PrepareHomeFolder(const std::string& folder, const std::string& samples, std::string& problem) {
  if (folder.empty()) {
    problem = "--home needs XDG_DATA_HOME or HOME set to an absolute folder";
    return false;
  }
  // The user's lists would be mixed with the installed ones, which an
  // upgrade or a removal replaces.
  if (!samples.empty() && IsWithin(folder, samples)) {
    problem = "the folder for --home, " + folder + ", is in the installed sample lists' folder " + samples +
              ": set XDG_DATA_HOME to a folder of your own";
    return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      problem = folder + " is not a folder";
      return false;
    }
    return HoldsAFile(folder) || SeedEmptyFolder(folder, samples, problem);
  }
  const fs::path target(folder);
  if (!MakeParents(target, problem)) return false;
  std::string pattern = (target.parent_path() / ".travo-new-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    problem = "cannot make a folder in " + target.parent_path().string() + ": " + Reason(errno);
    return false;
  }
  bool made = CopySamples(samples, pattern, problem);
  if (made && ::rename(pattern.c_str(), folder.c_str()) != 0) {
    // Another start made it first: theirs is kept.
    made = IsFolder(folder);
    if (!made) problem = "cannot make the folder " + folder + ": " + Reason(errno);
  }
  std::error_code ignored;
  if (IsFolder(pattern)) fs::remove_all(pattern, ignored);
  return made;
}

}  // namespace travo
