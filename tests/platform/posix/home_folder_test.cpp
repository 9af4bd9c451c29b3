/*
 * Tests how the user's folder is prepared at a start and where the sample files are looked for.
 * The fixture builds a small samples folder, each test calls PrepareHomeFolder on some state of
 * the target, and the names, contents and permissions on disk are then compared with what should
 * be there. The rule behind the cases is that samples are copied only into a folder without files
 * of its own, and that a failure leaves nothing behind. The last test needs no fixture and checks
 * the order in which FindSamplesFolder tries its places.
 */
#include "platform/posix/home_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/scratch_folder.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// An unreadable or absent file gives "", so the tests compare with text that is not empty.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Includes hidden names and folders, so a temporary folder left behind would be seen.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class HomeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    samples_ = root_ / "samples";
    // The subfolder and the hidden file below are there to be passed over; just the two FRENCH
    // files count as samples.
    fs::create_directories(samples_ / "folder");
    Write(samples_ / "FRENCH.LST", std::string("chat\x01^cat\x01", 10));
    Write(samples_ / "FRENCH.ALT", "18,130\r\n");
    Write(samples_ / ".hidden", "not a sample");
    ::chmod((samples_ / "FRENCH.LST").c_str(), 0444);  // as installed for root
  }

  // Must stay ahead of root_, which is initialised from it.
  ScratchFolder scratch_{"travo-home"};
  const fs::path& root_ = scratch_.Path();
  fs::path samples_;
};

TEST_F(HomeFolderTest, FirstStartMakesTheFolderWithWritableCopiesOfTheSamples) {
  // Three levels are absent, so the parents have to be made as well.
  const fs::path home = root_ / "data" / "deeper" / "travo";
  std::string problem;
  ASSERT_TRUE(PrepareHomeFolder(home.string(), samples_.string(), problem)) << problem;
  EXPECT_EQ(Names(home), (std::set<std::string>{"FRENCH.ALT", "FRENCH.LST"}));
  EXPECT_EQ(Contents(home / "FRENCH.LST"), Contents(samples_ / "FRENCH.LST"));
  EXPECT_EQ(Contents(home / "FRENCH.ALT"), "18,130\r\n");
  // The user edits and saves the copies.
  EXPECT_NE(fs::status(home / "FRENCH.LST").permissions() & fs::perms::owner_write, fs::perms::none);
  // Folders made for the user are the user's alone; no temporary folder is left.
  EXPECT_EQ(fs::status(home).permissions() & fs::perms::all, fs::perms::owner_all);
  // A parent made on the way gets mode 0700 too, not just the last folder.
  EXPECT_EQ(fs::status(root_ / "data").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Names(home.parent_path()), (std::set<std::string>{"travo"}));
}

TEST_F(HomeFolderTest, LaterStartsLeaveTheUsersFilesAsTheyAre) {
  const fs::path home = root_ / "travo";
  std::string problem;
  ASSERT_TRUE(PrepareHomeFolder(home.string(), samples_.string(), problem)) << problem;
  Write(home / "FRENCH.LST", "mine\x01");
  // A sample the user has deleted must not come back at the next start.
  fs::remove(home / "FRENCH.ALT");
  Write(samples_ / "NEW.LST", "new\x01");  // an upgrade brings another sample
  ASSERT_TRUE(PrepareHomeFolder(home.string(), samples_.string(), problem)) << problem;
  EXPECT_EQ(Contents(home / "FRENCH.LST"), "mine\x01");
  // Neither the deleted sample nor the new one appears: once the folder holds a file, nothing more
  // is copied.
  EXPECT_EQ(Names(home), (std::set<std::string>{"FRENCH.LST"}));
}

TEST_F(HomeFolderTest, WithoutSamplesTheFolderIsMadeEmpty) {
  const fs::path home = root_ / "travo";
  std::string problem;
  ASSERT_TRUE(PrepareHomeFolder(home.string(), "", problem)) << problem;
  EXPECT_TRUE(fs::is_directory(home));
  EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(HomeFolderTest, AFolderThatCannotBeMadeIsOneLineAndNothingIsLeft) {
  Write(root_ / "file", "x");
  struct Case {
    std::string folder;
    std::string said;
  };
  // In order: no folder name at all, a name taken by a regular file, and a parent that is a
  // regular file. Each has its own wording, which the search below looks for.
  const Case cases[] = {
      {"", "XDG_DATA_HOME or HOME"},
      {(root_ / "file").string(), "is not a folder"},
      {(root_ / "file" / "travo").string(), "cannot make"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(PrepareHomeFolder(c.folder, samples_.string(), problem)) << c.folder;
    EXPECT_NE(problem.find(c.said), std::string::npos) << c.folder << ": " << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
  // The names in the root show that no attempt left a folder, temporary or not, behind.
  EXPECT_EQ(Names(root_), (std::set<std::string>{"file", "samples"}));
}

TEST_F(HomeFolderTest, AFailedCopyLeavesNoHalfSeededFolder) {
  // A regular file whose read fails, for root as well.
  fs::create_symlink("/proc/self/mem", samples_ / "STATES.LST");
  const fs::path home = root_ / "travo";
  std::string problem;
  EXPECT_FALSE(PrepareHomeFolder(home.string(), samples_.string(), problem));
  // The message has to name the sample that failed, so the user can tell which one it was.
  EXPECT_NE(problem.find("STATES.LST"), std::string::npos) << problem;
  // The two good samples may have been copied before the failure, yet the folder must not appear
  // with only some of them: the next start would find files in it and never add the rest.
  EXPECT_FALSE(fs::exists(home));
  EXPECT_EQ(Names(root_), (std::set<std::string>{"samples"}));
}

TEST_F(HomeFolderTest, AnEmptyFolderOrOneWithFoldersOnlyIsAFirstStart) {
  // As an earlier install into ~/.local left it: its samples/ and nothing else.
  const fs::path home = root_ / "travo";
  fs::create_directories(home / "samples");
  Write(home / "samples" / "OLD.LST", "old\x01");
  std::string problem;
  ASSERT_TRUE(PrepareHomeFolder(home.string(), samples_.string(), problem)) << problem;
  EXPECT_EQ(Names(home), (std::set<std::string>{"FRENCH.ALT", "FRENCH.LST", "samples"}));
  EXPECT_EQ(Contents(home / "FRENCH.LST"), Contents(samples_ / "FRENCH.LST"));
  EXPECT_NE(fs::status(home / "FRENCH.LST").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(Contents(home / "samples" / "OLD.LST"), "old\x01");

  // A folder that is already there but empty is filled like one that is absent.
  const fs::path empty = root_ / "empty";
  fs::create_directory(empty);
  ASSERT_TRUE(PrepareHomeFolder(empty.string(), samples_.string(), problem)) << problem;
  EXPECT_EQ(Names(empty), (std::set<std::string>{"FRENCH.ALT", "FRENCH.LST"}));
}

TEST_F(HomeFolderTest, AFolderWithAnyFileOfTheUsersIsNotSeeded) {
  const fs::path home = root_ / "travo";
  fs::create_directories(home);
  // One file is enough to make the folder the user's, even though it shares no name with a sample.
  Write(home / "ANNA.SET", "1\n");
  std::string problem;
  ASSERT_TRUE(PrepareHomeFolder(home.string(), samples_.string(), problem)) << problem;
  EXPECT_EQ(Names(home), (std::set<std::string>{"ANNA.SET"}));
}

TEST_F(HomeFolderTest, TheUsersFolderIsNeverTheSamplesFolderNorInIt) {
  // Paths through the link do not begin with the samples path as text, so the comparison has to
  // resolve links, also when the last part does not exist yet, as with link/travo.
  fs::create_symlink(samples_, root_ / "link");
  for (const fs::path& folder :
       {samples_, samples_ / "travo", root_ / "link" / "travo", root_ / "link" / "folder"}) {
    std::string problem;
    EXPECT_FALSE(PrepareHomeFolder(folder.string(), samples_.string(), problem)) << folder;
    EXPECT_NE(problem.find("XDG_DATA_HOME"), std::string::npos) << problem;
  }
  // The refusals must come before anything is made: no travo folder has appeared among the
  // samples.
  EXPECT_EQ(Names(samples_), (std::set<std::string>{".hidden", "FRENCH.ALT", "FRENCH.LST", "folder"}));
  // A folder beside them whose name begins the same is the user's.
  std::string problem;
  // "samples2" begins with "samples" as text but is another folder, so paths must be compared by
  // whole parts.
  EXPECT_TRUE(PrepareHomeFolder((root_ / "samples2").string(), samples_.string(), problem)) << problem;
}

TEST(SamplesFolderTest, InstalledSamplesComeFirstThenTheBuildFoldersOwn) {
  const ScratchFolder scratch("travo-samples");
  const fs::path& root = scratch.Path();
  fs::create_directories(root / "bin" / "samples");
  // With no installed folder yet, the one beside the program is the answer.
  EXPECT_EQ(FindSamplesFolder((root / "bin").string()), (root / "bin" / "samples").string());
  // The constant is joined to the program's folder; both sides are normalised so that differently
  // written forms of one path compare equal.
  const fs::path installed = (root / "bin" / kInstalledSamplesFolder).lexically_normal();
  fs::create_directories(installed);
  EXPECT_EQ(fs::path(*FindSamplesFolder((root / "bin").string())).lexically_normal(), installed);
  // Not share/travo: with the prefix ~/.local that is the user's own folder.
  EXPECT_NE(installed, root / "share" / "travo");
  // With neither place present the result holds no value, rather than a path that does not exist.
  fs::create_directories(root / "other" / "bin");
  EXPECT_FALSE(FindSamplesFolder((root / "other" / "bin").string()).has_value());
}

}  // namespace
}  // namespace travo
