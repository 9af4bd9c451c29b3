#include "support/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace travo {

namespace {

std::filesystem::path MakeFolder(std::string_view name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder " + pattern);
  }
  return pattern;
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view name) : path_(MakeFolder(name)) {}

ScratchFolder::~ScratchFolder() {
  // A test may have taken its own permissions away: give them back first.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace travo
