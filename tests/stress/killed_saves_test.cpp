// Saves killed at random moments (kill -9): every file is the old one or the
// new one, whole, a link stays a link, and nothing a killed save left
// outlives the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/posix/disk_file_system.h"
#include "support/scratch_folder.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// Version `n` of a list: its number at both ends, long enough to be written
// in more than one piece.
std::string Version(int n) {
  const std::string mark = "V" + std::to_string(n) + "\x01";
  return mark + std::string(40000 + n % 7 * 1000, static_cast<char>('a' + n % 26)) + mark;
}

// The version a file holds whole; -1 when it is none of them.
int VersionOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  const std::string bytes = content.str();
  if (bytes.size() < 3 || bytes[0] != 'V') return -1;
  const int n = std::atoi(bytes.c_str() + 1);
  return bytes == Version(n) ? n : -1;
}

TEST(KilledSaves, EveryFileIsOldOrNewAndNoTemporaryFileOutlivesTheNextStart) {
  const ScratchFolder scratch("travo-killed-saves");
  const fs::path c = scratch.Path() / "c";
  const fs::path shared = scratch.Path() / "shared";
  fs::create_directory(c);
  fs::create_directory(shared);
  const std::array<std::string, 6> folders = {"", "", c.string(), "", "", ""};
  {
    DiskFileSystem disk(folders);
    ASSERT_EQ(disk.ReplaceFile("LIST.LST", Version(0)), 0);
  }
  std::ofstream(shared / "LINKED.LST", std::ios::binary) << Version(0);
  fs::create_symlink(shared / "LINKED.LST", c / "LINKED.LST");

  std::mt19937 random(20270102);
  int next = 1;
  int placed = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int first = next;
    next += 1000;
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      DiskFileSystem disk(folders);
      for (int n = first;; ++n) {
        disk.ReplaceFile("LIST.LST", Version(n));
        disk.ReplaceFile("LINKED.LST", Version(n));
        disk.PlaceNewFile("NEW" + std::to_string(n % 997) + ".LST", Version(n));
      }
    }
    ::usleep(static_cast<useconds_t>(random() % 4000));
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);

    EXPECT_GE(VersionOf(c / "LIST.LST"), 0);
    EXPECT_TRUE(fs::is_symlink(c / "LINKED.LST"));
    EXPECT_GE(VersionOf(shared / "LINKED.LST"), 0);
    for (const auto& entry : fs::directory_iterator(c)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("NEW", 0) != 0) continue;
      EXPECT_GE(VersionOf(entry.path()), 0) << name;
      ++placed;
      fs::remove(entry.path());
    }
    // The next start clears what the killed save left, in every drive folder.
    ::setenv("TRAVO_DRIVE_C", c.c_str(), 1);
    ::setenv("TRAVO_DRIVE_A", shared.c_str(), 1);
    DiskFileSystem::FromEnvironment();
    ::unsetenv("TRAVO_DRIVE_C");
    ::unsetenv("TRAVO_DRIVE_A");
    for (const fs::path& folder : {c, shared}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().rfind(".travo-", 0), 0u) << entry.path();
      }
    }
  }
  EXPECT_GT(placed, 0) << "no save finished before its kill";
}

}  // namespace
}  // namespace travo
