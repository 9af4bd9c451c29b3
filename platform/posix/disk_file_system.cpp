#include "platform/posix/disk_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/posix/drive_folders.h"
#include "platform/posix/host_file.h"

namespace travo {
namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// A name must stay inside its drive folder, whatever a file handed us.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsFolder(const std::string& folder) {
  struct stat info {};
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::array<std::string, 6> folders, char currentDrive)
    : folders_(std::move(folders)), currentDrive_(UpperAscii(currentDrive)) {}

DiskFileSystem DiskFileSystem::FromEnvironment(bool home) {
  char buffer[PATH_MAX];
  const std::string workingDirectory = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
  DiskFileSystem drives(ChooseDriveFolders(
                            home, [](const char* name) { return std::getenv(name); }, workingDirectory)
                            .folders,
                        'C');
  for (const std::string& folder : drives.folders_) {
    if (IsFolder(folder)) RemoveStaleTemporaryFiles(folder);
  }
  return drives;
}

const std::string& DiskFileSystem::FolderOf(char driveLetter) const {
  const char letter = UpperAscii(driveLetter);
  if (letter < 'A' || letter > 'F') return none_;
  return folders_[letter - 'A'];
}

int DiskFileSystem::FolderOfDrive(std::string_view drive, std::string& folder) const {
  char letter = currentDrive_;
  if (!drive.empty()) {
    if (drive.size() > 2 || (drive.size() == 2 && drive[1] != ':')) return error::kDiskNotReady;
    letter = drive[0];
  }
  folder = FolderOf(letter);
  return IsFolder(folder) ? error::kNone : error::kDiskNotReady;
}

int DiskFileSystem::Resolve(std::string_view path, std::string& fullPath, bool& exists) const {
  std::string_view drive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  std::string folder;
  if (const int result = FolderOfDrive(drive, folder); result != error::kNone) return result;
  if (!IsPlainName(path)) return error::kBadFileName;

  const std::string spelled = page_.ToUtf8(path);
  exists = false;
  fullPath = folder + "/" + spelled;
  struct stat info {};
  if (::lstat(fullPath.c_str(), &info) == 0) {
    exists = true;
    return error::kNone;
  }
  if (errno != ENOENT) return ErrorFromErrno(errno);

  const std::vector<std::string>* onDiskNames = nullptr;
  if (const int failed = listing_.Names(folder, onDiskNames); failed != 0) return ErrorFromErrno(failed);
  for (const std::string& onDisk : *onDiskNames) {
    const auto asBytes = page_.FromUtf8(onDisk);
    if (asBytes && SameIgnoringAsciiCase(*asBytes, path)) {
      fullPath = folder + "/" + onDisk;
      exists = true;
      break;
    }
  }
  return error::kNone;
}

int DiskFileSystem::ReadFile(std::string_view path, std::string& bytes) {
  std::string content;
  const int result = ReadBlocks(path, 65536, [&](const Block& block) {
    content.append(static_cast<std::size_t>(block.zeros), '\0');
    content.append(block.bytes);
    return true;
  });
  if (result == error::kNone) bytes = std::move(content);
  return result;
}

int DiskFileSystem::ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) {
  std::string fullPath;
  bool exists = false;
  if (const int result = Resolve(path, fullPath, exists); result != error::kNone) return result;
  if (!exists) return error::kFileNotFound;

  // Non-blocking, so that a name that turns out to be a FIFO cannot hang the open.
  FileDescriptor file(::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return ErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return error::kPathNotFound;
  if (!S_ISREG(info.st_mode)) return error::kDeviceIo;
  return ReadHostBlocks(file.get(), blockLength, take);
}

int DiskFileSystem::ReplaceFile(std::string_view path, std::string_view bytes) {
  std::string fullPath;
  bool exists = false;
  if (const int result = Resolve(path, fullPath, exists); result != error::kNone) return result;
  RemoveStaleTemporaryFiles(fullPath.substr(0, fullPath.rfind('/')));
  return ReplaceHostFile(fullPath, bytes);
}

int DiskFileSystem::PlaceNewFile(std::string_view path, std::string_view bytes) {
  std::string fullPath;
  bool exists = false;
  if (const int result = Resolve(path, fullPath, exists); result != error::kNone) return result;
  if (exists) return error::kFileAlreadyExists;
  RemoveStaleTemporaryFiles(fullPath.substr(0, fullPath.rfind('/')));
  bool existed = false;
  const int result = PlaceNewHostFile(fullPath, bytes, existed);
  return existed ? error::kFileAlreadyExists : result;
}

bool DiskFileSystem::FileExists(std::string_view path) {
  std::string fullPath;
  bool exists = false;
  return Resolve(path, fullPath, exists) == error::kNone && exists;
}

int DiskFileSystem::CreateNewFile(std::string_view path) {
  std::string fullPath;
  bool exists = false;
  if (const int result = Resolve(path, fullPath, exists); result != error::kNone) return result;
  if (exists) return error::kFileAlreadyExists;
  // O_EXCL also refuses a link, even one that leads nowhere; the umask decides
  // the permissions, as for every new file.
  FileDescriptor file(::open(fullPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.get() < 0) return ErrorFromErrno(errno);
  return file.Close() == 0 ? error::kNone : ErrorFromErrno(errno);
}

int DiskFileSystem::DeleteFile(std::string_view path) {
  std::string fullPath;
  bool exists = false;
  if (const int result = Resolve(path, fullPath, exists); result != error::kNone) return result;
  if (!exists) return error::kFileNotFound;
  // Deleting removes files only: a folder is no file of that name.
  struct stat info {};
  if (::lstat(fullPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return error::kFileNotFound;
  if (::unlink(fullPath.c_str()) != 0) return ErrorFromErrno(errno);
  return error::kNone;
}

int DiskFileSystem::ListNames(std::string_view drive, std::string_view extension,
                              std::vector<std::string>& names) {
  std::string folder;
  if (const int result = FolderOfDrive(drive, folder); result != error::kNone) return result;
  std::string wanted(extension);
  if (!wanted.empty() && wanted[0] != '.') wanted.insert(wanted.begin(), '.');

  const std::vector<std::string>* onDiskNames = nullptr;
  if (const int failed = listing_.Names(folder, onDiskNames); failed != 0) return ErrorFromErrno(failed);
  std::vector<std::string> found;
  for (const std::string& onDisk : *onDiskNames) {
    auto name = page_.FromUtf8(onDisk);
    if (!name || name->size() <= wanted.size()) continue;
    if (!SameIgnoringAsciiCase(std::string_view(*name).substr(name->size() - wanted.size()), wanted)) {
      continue;
    }
    for (char& c : *name) c = UpperAscii(c);
    found.push_back(std::move(*name));
  }
  names = std::move(found);
  return error::kNone;
}

}  // namespace travo
