#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages/code_page.h"
#include "platform/file_system.h"
#include "platform/posix/folder_listing.h"

namespace travo {

// Drive letters A to F mapped onto folders of the machine. A drive without a
// folder, or whose folder is missing, is not ready (71).
class DiskFileSystem : public FileSystem {
 public:
  // `folders[0]` is drive A, `folders[5]` drive F; an empty string leaves the
  // drive unmapped. Names without a drive prefix use `currentDrive`.
  explicit DiskFileSystem(std::array<std::string, 6> folders, char currentDrive = 'C');

  // TRAVO_DRIVE_A to TRAVO_DRIVE_F; C: is the working directory unless
  // TRAVO_DRIVE_C says otherwise, or the user's own folder when `home`.
  // What killed saves left in the drive folders is removed.
  static DiskFileSystem FromEnvironment(bool home = false);

  int ReadFile(std::string_view path, std::string& bytes) override;
  // Holes of a sparse file come as zeros without being read.
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override;
  // Removes the temporary files that a killed save left in the folder first.
  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  // The same clean-up first; never replaces a name that appeared meanwhile.
  int PlaceNewFile(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override;
  // Exclusive creation: a file, link or FIFO of that name that appears at the
  // same moment is never replaced.
  int CreateNewFile(std::string_view path) override;
  int DeleteFile(std::string_view path) override;
  int ListNames(std::string_view drive, std::string_view extension, std::vector<std::string>& names) override;

  const std::string& FolderOf(char driveLetter) const;

  // Names are bytes of `page` (437 until told), UTF-8 on disk.
  void UseCodePage(const CodePage& page) { page_ = page; }

 private:
  // The folder of "" (current drive) or "A:" to "F:"; 71 when it is not ready.
  int FolderOfDrive(std::string_view drive, std::string& folder) const;
  // The file a path names: the one on disk whose name matches without regard
  // to case, else the name as spelled (`exists` false).
  int Resolve(std::string_view path, std::string& fullPath, bool& exists) const;

  std::array<std::string, 6> folders_;
  char currentDrive_;
  std::string none_;
  CodePage page_ = MakeDefaultCodePage();
  mutable FolderListing listing_;
};

}  // namespace travo
