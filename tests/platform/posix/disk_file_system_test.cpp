/*
 * Runs DiskFileSystem against real scratch folders: a test prepares files with plain library
 * calls, asks the class by drive path, then looks at the disk again without its help. The fixture
 * maps drives A, B and C of one object for each test, and most checks look at the folder behind C.
 * A second fixture adds child processes that hold or abandon temporary files, to show which of
 * them a later save or start sweeps away. Some tests change state of the whole process, such as
 * the umask, the file size limit, a signal's handling or the environment, and tests that run later
 * in the same process depend on its being put back.
 */
#include "platform/posix/disk_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "support/scratch_folder.h"
#include "support/sparse_file.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position in the array is the drive: slot 0 is A and slot 5 is F, so G and later letters
    // lie outside it altogether.
    fs::create_directory(root_ / "a");
    fs::create_directory(root_ / "c");
    // B is mapped to a folder that does not exist, D to nothing at all.
    system_ = std::make_unique<DiskFileSystem>(std::array<std::string, 6>{
        (root_ / "a").string(), (root_ / "missing").string(), (root_ / "c").string(), "", "", ""});
  }

  fs::path C(const std::string& name) const { return root_ / "c" / name; }
  // The stream is a temporary that closes at the end of the statement, so the bytes can be read
  // back by the next one. An existing file is cut to nothing first, and a failed write is not
  // reported here.
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so comparing with "" would not prove
  // that the file exists.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // Returns a set, because the order of a directory is the file system's own. Names with a leading
  // dot are included, so a leftover temporary file makes the comparisons fail.
  std::set<std::string> NamesInC() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "c")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // root_ is bound to what scratch_ returns, so scratch_ must be declared first. Members are
  // destroyed in reverse order, which lets system_ go before the scratch folder does.
  ScratchFolder scratch_{"travo-disk"};
  const fs::path& root_ = scratch_.Path();
  std::unique_ptr<DiskFileSystem> system_;
};

TEST_F(DiskFileSystemTest, DrivesThatAreNotReady) {
  std::string bytes;
  std::vector<std::string> names;
  // Covers a mapped folder that does not exist, an empty mapping, a letter beyond the six slots,
  // and a small drive letter.
  for (const char* path : {"B:X.LST", "D:X.LST", "G:X.LST", "b:x.lst"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(system_->ReadFile(path, bytes), error::kDiskNotReady);
    EXPECT_EQ(system_->ReplaceFile(path, "x"), error::kDiskNotReady);
    EXPECT_EQ(system_->DeleteFile(path), error::kDiskNotReady);
    EXPECT_FALSE(system_->FileExists(path));
  }
  for (const char* drive : {"B:", "D:", "G:", "Z"}) {
    EXPECT_EQ(system_->ListNames(drive, ".LST", names), error::kDiskNotReady) << drive;
  }
  // The refused ReplaceFile calls on B must not have made the folder either.
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(DiskFileSystemTest, CurrentDriveAndDrivePrefixes) {
  // The same name holds different bytes on two drives, so the content tells which folder was read;
  // a path without a prefix must give C's.
  Write(C("ONE.LST"), "c");
  Write(root_ / "a" / "ONE.LST", "a");
  std::string bytes;
  EXPECT_EQ(system_->ReadFile("ONE.LST", bytes), 0);
  EXPECT_EQ(bytes, "c");
  EXPECT_EQ(system_->ReadFile("a:ONE.LST", bytes), 0);
  EXPECT_EQ(bytes, "a");
  EXPECT_EQ(system_->ReadFile("C:ONE.LST", bytes), 0);
  EXPECT_EQ(bytes, "c");
  EXPECT_EQ(system_->FolderOf('a'), (root_ / "a").string());
  EXPECT_EQ(system_->FolderOf('Q'), "");
}

TEST_F(DiskFileSystemTest, NamesMatchWithoutRegardToAsciiCase) {
  Write(C("BeeList.lst"), "bees");
  std::string bytes;
  for (const char* path : {"BEELIST.LST", "beelist.lst", "C:BeeLIST.Lst"}) {
    SCOPED_TRACE(path);
    // Cleared on each pass, otherwise the result of the spelling before could hide a read that
    // fills in nothing.
    bytes.clear();
    EXPECT_EQ(system_->ReadFile(path, bytes), 0);
    EXPECT_EQ(bytes, "bees");
    EXPECT_TRUE(system_->FileExists(path));
  }
  // Replacing keeps the name the file already has.
  EXPECT_EQ(system_->ReplaceFile("BEELIST.LST", "wasps"), 0);
  // Comparing the whole folder also rules out a second file BEELIST.LST beside the old one.
  EXPECT_EQ(NamesInC(), std::set<std::string>{"BeeList.lst"});
  EXPECT_EQ(Read(C("BeeList.lst")), "wasps");
  EXPECT_EQ(system_->DeleteFile("beeLIST.LST"), 0);
  EXPECT_TRUE(NamesInC().empty());
}

TEST_F(DiskFileSystemTest, ExactSpellingWinsOverAnotherCase) {
  // Both names can exist only where the file system itself tells case apart. Asking for each in
  // turn shows that the exact match wins whichever entry the directory yields first.
  Write(C("WORDS.LST"), "upper");
  Write(C("words.lst"), "lower");
  std::string bytes;
  EXPECT_EQ(system_->ReadFile("words.lst", bytes), 0);
  EXPECT_EQ(bytes, "lower");
  EXPECT_EQ(system_->ReadFile("WORDS.LST", bytes), 0);
  EXPECT_EQ(bytes, "upper");
}

TEST_F(DiskFileSystemTest, CodePageNamesAreUtf8OnDisk) {
  // 0x90 is a capital E with acute accent in code page 437, 0x82 the small one.
  EXPECT_EQ(system_->ReplaceFile("CAF\x90.LST", "x"), 0);
  // The byte 0x90 becomes U+00C9, which UTF-8 writes as the two bytes C3 89.
  EXPECT_EQ(NamesInC(), std::set<std::string>{"CAF\xC3\x89.LST"});
  EXPECT_TRUE(system_->FileExists("caf\x90.lst"));
  // Folding is for ASCII letters only.
  EXPECT_FALSE(system_->FileExists("CAF\x82.LST"));
  Write(C("na\xC3\xAFve.set"), "y");  // i with diaeresis, 0x8B
  std::string bytes;
  // The ASCII letters differ in case from the name on disk and still match, while 0x8B must match
  // exactly as U+00EF. The V also ends the hex escape, which would swallow a following hex digit.
  EXPECT_EQ(system_->ReadFile("NA\x8BVE.SET", bytes), 0);
  EXPECT_EQ(bytes, "y");
}

TEST_F(DiskFileSystemTest, NewFilesTakeTheProgramsSpelling) {
  EXPECT_EQ(system_->ReplaceFile("NewList.Lst", "1"), 0);
  EXPECT_EQ(NamesInC(), std::set<std::string>{"NewList.Lst"});
  struct stat info {};
  ASSERT_EQ(::stat(C("NewList.Lst").c_str(), &info), 0);
  // The umask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(DiskFileSystemTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // A real file just outside the folder, and another one level below it, would show by their
  // content if one of the refused paths got through.
  Write(root_ / "outside.lst", "secret");
  fs::create_directory(C("sub"));
  Write(C("sub") / "inner.lst", "inner");
  // The length is passed because a string made from the bare literal would stop at the NUL and be
  // just "A".
  const std::string withNul("A\0B.LST", 7);
  std::string bytes = "untouched";
  for (const std::string& path :
       {std::string(""), std::string("C:"), std::string("."), std::string(".."),
        std::string("../outside.lst"), std::string("..\\outside.lst"), std::string("sub/inner.lst"),
        std::string("C:/etc/passwd"), std::string("\\X"), withNul}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(system_->ReadFile(path, bytes), error::kBadFileName);
    EXPECT_EQ(system_->ReplaceFile(path, "evil"), error::kBadFileName);
    EXPECT_EQ(system_->DeleteFile(path), error::kBadFileName);
    EXPECT_FALSE(system_->FileExists(path));
  }
  // A refused read leaves the caller's string as it was.
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(Read(root_ / "outside.lst"), "secret");
  EXPECT_EQ(Read(C("sub") / "inner.lst"), "inner");
  EXPECT_EQ(NamesInC(), std::set<std::string>{"sub"});
}

TEST_F(DiskFileSystemTest, ReadFailuresByKind) {
  fs::create_directory(C("FOLDER.LST"));
  // Opening a pipe for reading normally blocks until a writer comes, and here none ever does.
  ASSERT_EQ(::mkfifo(C("PIPE.LST").c_str(), 0600), 0);
  std::string bytes = "kept";
  EXPECT_EQ(system_->ReadFile("NOTHERE.LST", bytes), error::kFileNotFound);
  EXPECT_EQ(system_->ReadFile("folder.lst", bytes), error::kPathNotFound);
  EXPECT_EQ(system_->ReadFile("PIPE.LST", bytes), error::kDeviceIo);  // and does not hang
  // 300 characters are more than the 255 bytes that common Linux file systems allow in one name;
  // this is reported as a bad name, not as a file that was not found.
  EXPECT_EQ(system_->ReadFile(std::string(300, 'N'), bytes), error::kBadFileName);
  EXPECT_EQ(bytes, "kept");
  EXPECT_EQ(system_->DeleteFile("NOTHERE.LST"), error::kFileNotFound);
  // A folder is not a file to delete: the pickers go on with their search.
  EXPECT_EQ(system_->DeleteFile("FOLDER.LST"), error::kFileNotFound);
  EXPECT_EQ(system_->ReplaceFile("FOLDER.LST", "x"), error::kPathNotFound);
  EXPECT_TRUE(fs::is_directory(C("FOLDER.LST")));
}

// The overwrite question asks about whatever a save would remove.
TEST_F(DiskFileSystemTest, ANameInAnyFormExists) {
  fs::create_directory(C("FOLDER.LST"));
  ASSERT_EQ(::mkfifo(C("PIPE.LST").c_str(), 0600), 0);
  // A check that follows links would report this name as free, since its target does not exist.
  // FileExists has to look at the directory entry itself, and for lower.lst below it must do so
  // after matching without case.
  fs::create_symlink(root_ / "nowhere", C("DANGLING.LST"));
  fs::create_symlink("/dev/zero", C("ZERO.LST"));
  fs::create_symlink(root_ / "nowhere", C("lower.lst"));
  Write(C("PLAIN.LST"), "x");
  for (const char* name : {"FOLDER.LST", "PIPE.LST", "DANGLING.LST", "ZERO.LST", "LOWER.LST", "PLAIN.LST"}) {
    EXPECT_TRUE(system_->FileExists(name)) << name;
  }
  EXPECT_FALSE(system_->FileExists("NOTHERE.LST"));
}

TEST_F(DiskFileSystemTest, AnOddNameIsReplacedByAFileOfTheUsersOwnMode) {
  // A fixed umask makes the expected mode of a newly made file 0666 & ~022 = 0644, whatever the
  // shell that started the test had set.
  const mode_t saved = ::umask(022);
  fs::create_symlink(root_ / "nowhere", C("DANGLING.LST"));
  fs::create_symlink("/dev/zero", C("ZERO.LST"));
  ASSERT_EQ(::mkfifo(C("PIPE.LST").c_str(), 0600), 0);
  // mkfifo's mode is cut by the umask, chmod's is not. With the pipe at exactly 0666, a result of
  // 0644 proves that its mode was not carried over to the new file.
  ASSERT_EQ(::chmod(C("PIPE.LST").c_str(), 0666), 0);
  struct Case {
    const char* name;
    mode_t mode;
  };
  const Case cases[] = {{"DANGLING.LST", 0644}, {"ZERO.LST", 0644}, {"PIPE.LST", 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(system_->ReplaceFile(c.name, "new"), 0);
    struct stat info {};
    // lstat does not follow links, so a link left in place would fail the S_ISREG check instead of
    // passing through its target.
    ASSERT_EQ(::lstat(C(c.name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(Read(C(c.name)), "new");
  }
  ::umask(saved);
  // The link to the device was replaced, not the device: /dev/zero must still be a character
  // device.
  struct stat zero {};
  ASSERT_EQ(::stat("/dev/zero", &zero), 0);
  EXPECT_TRUE(S_ISCHR(zero.st_mode));
}

// A list, a profile or a colour file shared from another folder by a link:
// the file it leads to is saved, with its own mode, and the link stays.
TEST_F(DiskFileSystemTest, ASaveThroughALinkWritesTheFileItLeadsTo) {
  fs::create_directory(root_ / "shared");
  const mode_t saved = ::umask(022);
  struct Case {
    const char* name;
    mode_t mode;
  };
  // None of these modes is the 0644 that a new file would get under this umask, so each of them
  // can only come from the old target.
  for (const Case& c : {Case{"WORDS.LST", 0755}, Case{"ANN.SET", 0600}, Case{"TRAVO.CLA", 0666}}) {
    SCOPED_TRACE(c.name);
    const fs::path target = root_ / "shared" / c.name;
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    // A relative link counts from the folder that holds it, here c/../shared, and not from the
    // working directory of the process.
    fs::create_symlink(fs::path("..") / "shared" / c.name, C(c.name));
    EXPECT_EQ(system_->ReplaceFile(c.name, "new"), 0);
    EXPECT_TRUE(fs::is_symlink(C(c.name)));
    EXPECT_EQ(fs::read_symlink(C(c.name)), fs::path("..") / "shared" / c.name);
    EXPECT_EQ(Read(target), "new");
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    std::set<std::string> inShared;
    for (const auto& entry : fs::directory_iterator(root_ / "shared"))
      inShared.insert(entry.path().filename().string());
    EXPECT_EQ(inShared.count(c.name), 1u);
    // rfind with position 0 tests only the start of the name. The temporary file of a save may lie
    // in the target's folder, so the leftovers are looked for there and not in C.
    EXPECT_EQ(std::count_if(inShared.begin(), inShared.end(),
                            [](const std::string& n) { return n.rfind(".travo-", 0) == 0; }),
              0);
  }
  ::umask(saved);
}

TEST_F(DiskFileSystemTest, CreatingANewFileLeavesEveryExistingNameAlone) {
  fs::create_directory(C("FOLDER.LST"));
  ASSERT_EQ(::mkfifo(C("PIPE.LST").c_str(), 0600), 0);
  fs::create_symlink(root_ / "nowhere", C("DANGLING.LST"));
  // Written in small letters and asked for in capitals below: a name that differs only in case is
  // taken as well.
  Write(C("plain.lst"), "keep");
  for (const char* name : {"FOLDER.LST", "PIPE.LST", "DANGLING.LST", "PLAIN.LST"}) {
    EXPECT_EQ(system_->CreateNewFile(name), error::kFileAlreadyExists) << name;
  }
  EXPECT_EQ(Read(C("plain.lst")), "keep");
  EXPECT_TRUE(fs::is_fifo(C("PIPE.LST")));
  EXPECT_TRUE(fs::is_symlink(C("DANGLING.LST")));
  // Opening a dangling link with O_CREAT but without O_EXCL would create the file it points to, so
  // the target must still be absent.
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));

  // 0666 & ~027 = 0640: the group loses writing and others lose everything.
  const mode_t saved = ::umask(027);
  EXPECT_EQ(system_->CreateNewFile("NEW.LST"), 0);
  ::umask(saved);
  struct stat info {};
  ASSERT_EQ(::lstat(C("NEW.LST").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(system_->CreateNewFile("B:NEW.LST"), error::kDiskNotReady);
}

// Supplies the two states that the sweep of temporary files must tell apart: a file whose process
// is gone, and a file that a living process still holds locked.
class TemporaryFilesTest : public DiskFileSystemTest {
 protected:
  // The id of a process that has ended.
  static pid_t EndedProcess() {
    // The child leaves by _exit, which runs no destructors or exit handlers, so it cannot delete
    // the scratch folder it shares with the test. Until waitpid collects it, the ended child still
    // occupies its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
  }
  // A file whose last change is `age` seconds ago.
  void PutFile(const fs::path& path, long age) const {
    // The write comes before utimes, because writing sets the time of change to now.
    Write(path, "half a list");
    const timeval then[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
    ASSERT_EQ(::utimes(path.c_str(), then), 0);
  }
  // For process 4711 the default gives ".travo-4711-0-123456789.tmp"; other values of rest vary
  // the part after the id.
  static std::string Temp(pid_t pid, const std::string& rest = "-0-123456789.tmp") {
    return ".travo-" + std::to_string(pid) + rest;
  }
  // A process in the middle of a save: it holds its temporary file, named
  // with its own id, until it is killed. Returns its id.
  pid_t SaveInProgress(const fs::path& folder) const {
    // The pipe tells the parent when the child is ready: the byte is sent only after the file
    // exists, is locked and holds its first four bytes. The result is -1 if the pipe or the child
    // could not be made, so callers check it before going on.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string path = (folder / Temp(::getpid())).string();
      // The flock belongs to this open descriptor and ends with the process. That is what turns
      // the file from held to abandoned once the child is killed.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "half", 4) != 4) ::_exit(1);
      if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      // pause returns after a handled signal, hence the loop.
      for (;;) ::pause();
    }
    char byte = 0;
    const bool started = child > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    return started ? child : -1;
  }
  // SIGKILL cannot be caught, so the child gets no chance to tidy up. Once waitpid returns, its
  // descriptors are closed and the lock is gone. The id must be a real child's: kill with -1 would
  // signal every process it may reach, which is why the callers assert that it is above 0.
  static void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
};

TEST_F(TemporaryFilesTest, TheFilesNoSaveHoldsGoBeforeTheNextWriteAndNothingElse) {
  const pid_t ended = EndedProcess();
  const pid_t writer = SaveInProgress(root_ / "c");
  ASSERT_GT(writer, 0);
  const long old = 3600;
  // Left by killed saves, also a moment ago, also under a running process's
  // id (a killed trainer's id given to another program since).
  const std::set<std::string> gone = {Temp(ended), Temp(ended, "-3-1.tmp"), Temp(ended, "-0-8.tmp"),
                                      Temp(::getppid())};
  // One of the files is given age 0 and must go like those an hour old: being recent does not
  // protect a file, only a lock does.
  for (const std::string& name : gone) PutFile(C(name), name == Temp(ended, "-0-8.tmp") ? 0 : old);
  // Each of the first four breaks the pattern in one place: something after .tmp, a letter where a
  // number belongs, no .tmp, no leading dot.
  const std::set<std::string> kept = {
      Temp(ended, "-0-7.tmp.bak"),  // not the pattern
      Temp(ended, "-x-7.tmp"),
      Temp(ended, "-0-7"),
      "travo-" + std::to_string(ended) + "-0-7.tmp",
      "WORDS.LST",
  };
  for (const std::string& name : kept) PutFile(C(name), old);
  // These two have names that match the pattern but are a folder and a link, and both must stay:
  // the sweep takes regular files only.
  fs::create_directory(C(Temp(ended, "-0-9.tmp")));
  fs::create_symlink(root_ / "nowhere", C(Temp(ended, "-0-10.tmp")));
  PutFile(root_ / "a" / Temp(ended), old);  // another drive: its turn comes with its own next write

  ASSERT_EQ(system_->ReplaceFile("NEW.LST", "new"), 0);
  std::set<std::string> expected = kept;
  // The writer's file matches the pattern too and is kept for its lock alone.
  expected.insert({"NEW.LST", Temp(ended, "-0-9.tmp"), Temp(ended, "-0-10.tmp"), Temp(writer)});
  EXPECT_EQ(NamesInC(), expected);
  EXPECT_TRUE(fs::exists(root_ / "a" / Temp(ended)));
  // The child would otherwise sleep on after the test.
  Kill(writer);
}

// A trainer killed in the middle of a save: its file goes at the next save
// and at the next start, however new it is, and not while it is held.
TEST_F(TemporaryFilesTest, AKilledSavesFileGoesAtTheNextSaveAndTheNextStart) {
  struct Case {
    const char* name;
    // Each way of starting a sweep is run twice per case, first while the child holds its file and
    // then after it is killed, so the steps must work when repeated.
    std::function<int(DiskFileSystem&)> next;
  };
  const fs::path c = root_ / "c";
  const Case cases[] = {
      {"replace", [](DiskFileSystem& disk) { return disk.ReplaceFile("WORDS.LST", "w"); }},
      {"new name",
       [&](DiskFileSystem& disk) {
         // Frees the name for the second run, which would otherwise find the file placed by the
         // first.
         fs::remove(c / "OTHER.LST");
         return disk.PlaceNewFile("OTHER.LST", "o");
       }},
      {"start",
       [&](DiskFileSystem&) {
         ::setenv("TRAVO_DRIVE_C", c.c_str(), 1);
         // The returned object is dropped: making it is what sweeps the folder of C.
         DiskFileSystem::FromEnvironment();
         ::unsetenv("TRAVO_DRIVE_C");
         return 0;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const pid_t writer = SaveInProgress(c);
    ASSERT_GT(writer, 0);
    ASSERT_EQ(k.next(*system_), 0);
    EXPECT_TRUE(fs::exists(C(Temp(writer)))) << "held by a save still at work";
    Kill(writer);
    ASSERT_EQ(k.next(*system_), 0);
    EXPECT_FALSE(fs::exists(C(Temp(writer))));
  }
}

TEST_F(DiskFileSystemTest, ReadBlocksHandsTheFileInOrderInBlocksOfAtMostTheLength) {
  std::string content;
  // 13 is odd, so the bytes run through all 256 values before repeating. 3000 is not a multiple of
  // 256, so blocks that were swapped or lost would not match.
  for (int i = 0; i < 10000; ++i) content.push_back(static_cast<char>(i * 13));
  Write(C("BLOCKS.LST"), content);
  std::string joined;
  std::size_t longest = 0;
  ASSERT_EQ(system_->ReadBlocks("BLOCKS.LST", 3000,
                                [&](const FileSystem::Block& block) {
                                  EXPECT_EQ(block.zeros, 0u);
                                  joined.append(block.bytes);
                                  longest = std::max(longest, block.bytes.size());
                                  return true;
                                }),
            0);
  EXPECT_EQ(joined, content);
  // 10000 bytes are three full blocks and 1000 more. At least one block must reach the limit and
  // none may pass it.
  EXPECT_EQ(longest, 3000u);
  int calls = 0;
  // Returning false on the second call ends the reading early, and that still counts as success.
  ASSERT_EQ(system_->ReadBlocks("BLOCKS.LST", 3000, [&](const FileSystem::Block&) { return ++calls < 2; }),
            0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(system_->ReadBlocks("NOTHERE.LST", 3000, [](const FileSystem::Block&) { return true; }),
            error::kFileNotFound);
}

TEST_F(DiskFileSystemTest, TheHolesOfASparseTerabyteComeAsZerosWithoutBeingRead) {
  const std::string problem = testing::MakeSparseFile(
      C("HUGE.LST").string(), testing::kTerabyte,
      {{0, "HEAD"}, {testing::kTerabyte / 2, "MIDDLE"}, {testing::kTerabyte - 4, "TAIL"}});
  // Where the file system cannot make such a file the test is skipped, not failed.
  if (!problem.empty()) GTEST_SKIP() << problem;
  std::uint64_t total = 0;
  std::string bytes;
  int calls = 0;
  ASSERT_EQ(system_->ReadBlocks("HUGE.LST", 3000,
                                [&](const FileSystem::Block& block) {
                                  // A block can stand for a run of zeros by count alone, so both
                                  // parts add up to the file's size.
                                  total += block.zeros + block.bytes.size();
                                  for (const char c : block.bytes) {
                                    // File systems keep data in whole blocks, so the stored pieces
                                    // come padded with NUL bytes; without them only the three
                                    // words remain.
                                    if (c != '\0') bytes.push_back(c);
                                  }
                                  ++calls;
                                  return true;
                                }),
            0);
  EXPECT_EQ(total, testing::kTerabyte);
  EXPECT_EQ(bytes, "HEADMIDDLETAIL");
  // In pieces of 3000 bytes a terabyte would take hundreds of millions of calls. Staying below 20
  // is possible only if the holes arrive as counts.
  EXPECT_LT(calls, 20);

  std::string start;
  ASSERT_EQ(system_->ReadFileUpTo("HUGE.LST", 100, start), 0);
  // The limit of 100 gives the 4 bytes written and 96 from the hole, which read as NUL.
  EXPECT_EQ(start, "HEAD" + std::string(96, '\0'));
}

TEST_F(DiskFileSystemTest, ReadReturnsEveryByte) {
  std::string content;
  for (int i = 0; i < 200000; ++i) content.push_back(static_cast<char>(i * 7));
  Write(C("BIG.LST"), content);
  std::string bytes;
  EXPECT_EQ(system_->ReadFile("BIG.LST", bytes), 0);
  EXPECT_EQ(bytes, content);
  EXPECT_EQ(system_->ReplaceFile("EMPTY.LST", ""), 0);
  // bytes still holds the 200000 from before, so reading an empty file has to empty it.
  EXPECT_EQ(system_->ReadFile("EMPTY.LST", bytes), 0);
  EXPECT_EQ(bytes, "");
}

TEST_F(DiskFileSystemTest, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
  Write(C("KEEP.SET"), "old");
  ASSERT_EQ(::chmod(C("KEEP.SET").c_str(), 0640), 0);
  // Nine bytes with a NUL in the middle: content is taken by length and not cut at the NUL.
  EXPECT_EQ(system_->ReplaceFile("KEEP.SET", std::string("new\0bytes", 9)), 0);
  EXPECT_EQ(Read(C("KEEP.SET")), std::string("new\0bytes", 9));
  struct stat info {};
  ASSERT_EQ(::stat(C("KEEP.SET").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(NamesInC(), std::set<std::string>{"KEEP.SET"});
}

TEST_F(DiskFileSystemTest, FailedWriteKeepsTheOldFileWhole) {
  Write(C("LIST.LST"), "the old list");
  // A file size limit makes the write itself fail, also for root.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, since an ordinary user could not raise the hard one again.
  // 4096 lies below the 10000 bytes to be written, so the failure comes partway through.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = system_->ReplaceFile("LIST.LST", std::string(10000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_NE(result, 0);
  // The old content can survive a write that breaks off halfway only if the new bytes were not
  // going into this file.
  EXPECT_EQ(Read(C("LIST.LST")), "the old list");
  EXPECT_EQ(NamesInC(), std::set<std::string>{"LIST.LST"});
}

TEST_F(DiskFileSystemTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write any file (ctest as_ordinary_user runs this as nobody)";
  Write(C("LOCKED.LST"), "locked");
  ASSERT_EQ(::chmod(C("LOCKED.LST").c_str(), 0444), 0);
  // Renaming another file over this one needs write permission on the folder only and would
  // succeed, so the refusal has to come from the mode of the file itself.
  EXPECT_EQ(system_->ReplaceFile("LOCKED.LST", "changed"), error::kPermissionDenied);
  EXPECT_EQ(Read(C("LOCKED.LST")), "locked");
}

TEST_F(DiskFileSystemTest, ListNamesFiltersConvertsAndUpperCases) {
  Write(C("alpha.lst"), "");
  Write(C("Beta.LST"), "");
  Write(C("gamma.Lst"), "");
  Write(C("delta.set"), "");
  // These three come close to the extension without counting: no dot, nothing before the dot, and
  // the extension in the middle of the name.
  Write(C("LST"), "");
  Write(C(".lst"), "");
  Write(C("x.lst.bak"), "");
  Write(C("caf\xC3\xA9.lst"), "");   // converts: e acute is 0x82
  Write(C("\xE6\x97\xA5.lst"), "");  // a character the code page lacks
  Write(C("bad\xFF.lst"), "");       // not UTF-8 at all
  fs::create_directory(C("DIR.LST"));
  std::vector<std::string> names;
  ASSERT_EQ(system_->ListNames("", ".LST", names), 0);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ALPHA.LST", "BETA.LST", "GAMMA.LST", "CAF\x82.LST", "DIR.LST"}));
  // The set above would swallow a name listed twice; the count does not.
  EXPECT_EQ(names.size(), 5u);
  ASSERT_EQ(system_->ListNames("C:", ".set", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"DELTA.SET"});
  // Drive A is ready but empty, so this is a success, and the names left from the call before must
  // be gone.
  ASSERT_EQ(system_->ListNames("A:", ".LST", names), 0);
  EXPECT_TRUE(names.empty());
}

// Names on disk are UTF-8; the program's are bytes of the machine's code
// page: under 866 a Cyrillic name is listed and opened in 866's bytes.
TEST_F(DiskFileSystemTest, NamesGoThroughTheMachinesCodePage) {
  Write(C("\xD0\xBA\xD0\xBE\xD1\x82.lst"), "cat");  // кот
  Write(C("caf\xC3\xA9.lst"), "");                  // é, which 866 lacks
  std::vector<std::string> names;
  ASSERT_EQ(system_->ListNames("", ".LST", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"CAF\x82.LST"});  // 437 has no кот
  std::string problem;
  const std::optional<CodePage> russian = MakeCodePage(866, problem);
  ASSERT_TRUE(russian.has_value()) << problem;
  // The same object has just listed this folder under 437, so the change must also hold for names
  // it has already seen.
  system_->UseCodePage(*russian);
  ASSERT_EQ(system_->ListNames("", ".LST", names), 0);
  // Only the ASCII extension is put in capitals; the Cyrillic letters keep their small forms AA,
  // AE and E2.
  EXPECT_EQ(names, std::vector<std::string>{"\xAA\xAE\xE2.LST"});
  std::string bytes;
  EXPECT_EQ(system_->ReadFile("\xAA\xAE\xE2.LST", bytes), 0);
  EXPECT_EQ(bytes, "cat");
  // The way back to disk: 8A, 8E and 8C in 866 become D0 9A, D0 9E and D0 9C in UTF-8.
  EXPECT_EQ(system_->ReplaceFile("\x8A\x8E\x8C.LST", "x"), 0);  // КОМ
  EXPECT_TRUE(fs::exists(C("\xD0\x9A\xD0\x9E\xD0\x9C.LST")));
}

TEST_F(DiskFileSystemTest, ListNamesKeepsDirectoryOrder) {
  // The names are already in capitals, so the list can be compared directly with what the
  // directory gives.
  for (const char* name : {"ONE.ALT", "TWO.ALT", "THREE.ALT", "FOUR.ALT"}) Write(C(name), "");
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(root_ / "c")) {
    expected.push_back(entry.path().filename().string());
  }
  std::vector<std::string> names;
  ASSERT_EQ(system_->ListNames("", ".ALT", names), 0);
  EXPECT_EQ(names, expected);
}

// The folder is read once while it stays as it was; whatever changes it after
// a read, even with its time of change put back, is seen by the next look.
TEST_F(DiskFileSystemTest, AChangedFolderIsReadAgain) {
  const auto settle = [&] {  // an hour old: old enough for a read to be kept
    // The second entry is the time of modification. The kernel stamps the inode's own change time
    // at every such call and offers no way to set it back, so the third change below still leaves
    // a trace.
    const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / "c").c_str(), old, 0), 0);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a new file", [&] { Write(C("new.lst"), "n"); }},
      {"a removed file", [&] { fs::remove(C("old.lst")); }},
      {"a new file, the time put back",
       [&] {
         Write(C("new.lst"), "n");
         settle();
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Each pass starts from old.lst alone, whatever the change before it added or removed.
    fs::remove(C("new.lst"));
    Write(C("old.lst"), "o");
    settle();
    std::vector<std::string> names;
    ASSERT_EQ(system_->ListNames("", ".LST", names), 0);
    std::string bytes;
    // This look and the listing before it happen while the folder seems long unchanged, so what
    // they learned may be kept; the looks after change() must not rely on it.
    EXPECT_EQ(system_->ReadFile("NEW.LST", bytes), error::kFileNotFound);
    change();
    const bool created = fs::exists(C("new.lst"));
    ASSERT_EQ(system_->ListNames("", ".LST", names), 0);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    // NEW is added before OLD to match the sorted names.
    if (created) expected.push_back("NEW.LST");
    if (fs::exists(C("old.lst"))) expected.push_back("OLD.LST");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(system_->ReadFile("NEW.LST", bytes), created ? error::kNone : error::kFileNotFound);
    EXPECT_EQ(system_->ReadFile("OLD.LST", bytes),
              fs::exists(C("old.lst")) ? error::kNone : error::kFileNotFound);
  }
}

// Sets a variable for the life of the object, or removes it when value is null, and then restores
// the former state. Objects for the same name may nest, since the inner one ends first and puts
// back the outer one's value.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied, because the text getenv points to may change with the next setenv. An empty old_
    // means the variable was not set, which is not the same as set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DiskFileSystemEnvironmentTest, DrivesComeFromTheEnvironment) {
  const ScopedVariable a("TRAVO_DRIVE_A", "/tmp/drive-a");
  const ScopedVariable b("TRAVO_DRIVE_B", nullptr);
  const ScopedVariable c("TRAVO_DRIVE_C", nullptr);
  const ScopedVariable f("TRAVO_DRIVE_F", "/tmp/drive-f");
  const DiskFileSystem system = DiskFileSystem::FromEnvironment();
  EXPECT_EQ(system.FolderOf('A'), "/tmp/drive-a");
  EXPECT_EQ(system.FolderOf('B'), "");
  // Without its variable C falls back to the working directory, while B stays unmapped.
  EXPECT_EQ(system.FolderOf('C'), fs::current_path().string());
  EXPECT_EQ(system.FolderOf('F'), "/tmp/drive-f");
  {
    const ScopedVariable c2("TRAVO_DRIVE_C", "/tmp/drive-c");
    EXPECT_EQ(DiskFileSystem::FromEnvironment().FolderOf('C'), "/tmp/drive-c");
  }
}

}  // namespace
}  // namespace travo
