// Saves seen from outside the program: another process watching the folder,
// links to shared files, the files a killed save leaves.
#include "platform/posix/host_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/posix/disk_file_system.h"
#include "support/scratch_folder.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Waits for a child and gives its exit status, -1 when a signal ended it.
int ExitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first processor this process may run on.
int FirstProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) return cpu;
    }
  }
  return 0;
}

void RunOn(int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ::sched_setaffinity(0, sizeof one, &one);
}

// In a child: tells `ready` once it watches `folder`, then hands each
// temporary file made there to `made` the moment it appears, until a file
// named DONE does. False when the folder cannot be watched.
bool WatchTemporaryFiles(const std::string& folder, int ready,
                         const std::function<void(const std::string&)>& made) {
  const int events = ::inotify_init1(IN_CLOEXEC);
  if (events < 0 || ::inotify_add_watch(events, folder.c_str(), IN_CREATE) < 0) return false;
  if (::write(ready, "r", 1) != 1) return false;
  alignas(inotify_event) char buffer[8192];
  for (bool done = false; !done;) {
    const ssize_t got = ::read(events, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const std::string name = event->len > 0 ? event->name : "";
      if (name == "DONE") done = true;
      if (name.rfind(".travo-", 0) == 0) made(name);
    }
  }
  return true;
}

class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(root_ / "c");
    drives_ = std::make_unique<DiskFileSystem>(std::array<std::string, 6>{"", "", (root_ / "c").string()});
  }
  fs::path C(const std::string& name) const { return root_ / "c" / name; }
  std::set<std::string> NamesInC() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "c"))
      names.insert(entry.path().filename().string());
    return names;
  }

  ScratchFolder scratch_{"travo-host-file"};
  const fs::path& root_ = scratch_.Path();
  std::unique_ptr<DiskFileSystem> drives_;
};

// A watcher that looks at each temporary file the moment it appears, on the
// same processor as the saving process, which yields to it at once: it sees
// the permissions the file was made with, before any later change.
TEST_F(HostFileTest, AWatcherNeverFindsAPrivateListOpenToOthersWhileItIsSaved) {
  Write(C("PRIVATE.LST"), "old words");
  ASSERT_EQ(::chmod(C("PRIVATE.LST").c_str(), 0600), 0);
  const int cpu = FirstProcessor();
  int ready[2];
  int report[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(report), 0);
  const std::string folder = (root_ / "c").string();

  const pid_t watcher = ::fork();
  ASSERT_GE(watcher, 0);
  if (watcher == 0) {
    RunOn(cpu);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int seen = 0;
    int open = 0;
    const bool watched = folderFd >= 0 && WatchTemporaryFiles(folder, ready[1], [&](const std::string& name) {
                           struct stat info {};
                           if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
                           ++seen;
                           if ((info.st_mode & 077) != 0) ++open;
                         });
    if (!watched) ::_exit(3);
    const std::string counts = std::to_string(seen) + " " + std::to_string(open);
    ::_exit(::write(report[1], counts.data(), counts.size()) == static_cast<ssize_t>(counts.size()) ? 0 : 3);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);

  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    RunOn(cpu);
    const sched_param idle{};
    ::sched_setscheduler(0, SCHED_IDLE, &idle);
    ::umask(022);
    int failures = 0;
    for (int i = 0; i < 200; ++i)
      failures += drives_->ReplaceFile("PRIVATE.LST", "new words " + std::to_string(i)) != 0;
    Write(C("DONE"), "");
    ::_exit(failures == 0 ? 0 : 1);
  }
  EXPECT_EQ(ExitStatus(saver), 0);
  EXPECT_EQ(ExitStatus(watcher), 0);
  char counts[64] = {};
  ASSERT_GT(::read(report[0], counts, sizeof counts - 1), 0);
  int seen = -1;
  int open = -1;
  std::istringstream(counts) >> seen >> open;
  EXPECT_GT(seen, 0) << "the watcher saw no temporary file";
  EXPECT_EQ(open, 0) << "of " << seen << " temporary files seen";
  EXPECT_EQ(ModeOf(C("PRIVATE.LST")), 0600u);
  EXPECT_EQ(Read(C("PRIVATE.LST")), "new words 199");
  for (int fd : {ready[0], ready[1], report[0], report[1]}) ::close(fd);
}

// Another trainer's clean-up that looks at a temporary file between its
// creation and its writer's lock: the save tries another name, never fails.
TEST_F(HostFileTest, ACleanUpBetweenATemporaryFilesCreationAndItsLockCostsNoSave) {
  Write(C("SHARED.LST"), "old words");
  const int cpu = FirstProcessor();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const std::string folder = (root_ / "c").string();

  const pid_t cleaner = ::fork();
  ASSERT_GE(cleaner, 0);
  if (cleaner == 0) {
    RunOn(cpu);
    const bool watched =
        WatchTemporaryFiles(folder, ready[1], [&](const std::string&) { RemoveStaleTemporaryFiles(folder); });
    ::_exit(watched ? 0 : 3);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);

  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    RunOn(cpu);
    const sched_param idle{};
    ::sched_setscheduler(0, SCHED_IDLE, &idle);
    int failures = 0;
    for (int i = 0; i < 200; ++i)
      failures += drives_->ReplaceFile("SHARED.LST", "new words " + std::to_string(i)) != 0;
    Write(C("DONE"), "");
    ::_exit(failures == 0 ? 0 : 1);
  }
  EXPECT_EQ(ExitStatus(saver), 0) << "a save failed while another trainer cleaned up";
  EXPECT_EQ(ExitStatus(cleaner), 0);
  EXPECT_EQ(Read(C("SHARED.LST")), "new words 199");
  for (int fd : {ready[0], ready[1]}) ::close(fd);
}

}  // namespace
}  // namespace travo
