#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/window/window_options.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"
#include "support/window_manager_close.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A child process started with `command` by the shell, in its own group.
pid_t Start(const std::string& command) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit status, -1 when `pid` has not ended within `seconds`, -2 when its
// end was taken before.
int AwaitExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0) return -2;
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  if (::waitpid(pid, nullptr, WNOHANG) < 0) return;  // ended and taken already
  ::kill(-pid, SIGTERM);
  if (AwaitExit(pid, 5) == -1) {
    ::kill(-pid, SIGKILL);
    AwaitExit(pid, 5);
  }
}

// A virtual X server of its own for one test, with a scratch drive C:.
class XServer {
 public:
  // The server picks a free display and names it (-displayfd): suites that
  // run side by side on one machine never share a server.
  explicit XServer(const std::string& screen = "1920x1080") {
    const fs::path named = folder_ / "display";
    server_ = Start("Xvfb -displayfd 3 -screen 0 " + screen + "x24 -nolisten tcp >/dev/null 2>&1 3>" +
                    named.string());
    for (int i = 0; i < 200 && !up_; ++i) {
      std::ifstream file(named);
      int number = -1;
      if (file >> number && number >= 0) {
        display_ = ":" + std::to_string(number);
        up_ = std::system((Prefix() + "xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0;
      }
      if (!up_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Under the sanitizers: D-Bus, which SDL opens for the desktop's services,
    // keeps its allocations to the end of the process.
    if (std::FILE* file = std::fopen((folder_ / "lsan.supp").c_str(), "w")) {
      std::fputs("leak:libdbus-1.so\n", file);
      std::fclose(file);
    }
  }
  ~XServer() {
    Stop(program_);
    Stop(server_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Up() const { return up_; }
  const std::string& Name() const { return display_; }
  const fs::path& Folder() const { return folder_; }
  std::string Prefix() const { return "DISPLAY=" + display_ + " "; }
  // Starts the trainer in a window; the window's id, empty when none came up.
  std::string StartProgram(const std::string& arguments = "--window",
                           const std::string& errors = "/dev/null") {
    program_ = Start("env -u SDL_VIDEODRIVER " + Prefix() + "LSAN_OPTIONS=suppressions=" +
                     (folder_ / "lsan.supp").string() + " TRAVO_DRIVE_C=" + folder_.string() + " " +
                     TRAVO_EXECUTABLE + " " + arguments + " </dev/null >/dev/null 2>" + errors);
    auto [window, found] = testing::RunShellCommand(
        Prefix() + "timeout 10 xdotool search --sync --name 'travo - drill trainer' 2>/dev/null");
    if (found != 0) return {};
    return window.substr(0, window.find('\n'));
  }
  pid_t Program() const { return program_; }
  // As when the desktop goes away under the program.
  void KillServer() {
    ::kill(-server_, SIGKILL);
    AwaitExit(server_, 5);
    server_ = -1;
  }
  // The window's own pixels: how many of them have `colour` ("#0000AA").
  long PixelsOf(const std::string& window, const std::string& colour) const {
    const fs::path shot = folder_ / "window.png";
    std::system((Prefix() + "import -window " + window + " " + shot.string() + " 2>/dev/null").c_str());
    const auto [histogram, status] =
        testing::RunShellCommand("convert " + shot.string() + " -format %c histogram:info:- 2>/dev/null");
    const std::size_t at = histogram.find(colour);
    if (status != 0 || at == std::string::npos) return 0;
    const std::size_t line = histogram.rfind('\n', at);
    return std::stol(histogram.substr(line == std::string::npos ? 0 : line + 1));
  }
  // The window's size as the X server has it.
  std::string SizeOf(const std::string& window) const {
    auto [geometry, status] = testing::RunShellCommand(Prefix() + "xdotool getwindowgeometry " + window);
    const std::size_t at = geometry.find("Geometry: ");
    return status == 0 && at != std::string::npos
               ? geometry.substr(at + 10, geometry.find('\n', at) - at - 10)
               : "";
  }
  void Keys(const std::string& names) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::system((Prefix() + "xdotool key --delay 150 " + names).c_str());
  }

 private:
  ScratchFolder scratch_{"travo-window-e2e"};
  const fs::path& folder_ = scratch_.Path();
  std::string display_;
  pid_t server_ = -1;
  pid_t program_ = -1;
  bool up_ = false;
};

bool ToolsInstalled(std::string& missing) {
  for (const char* program : {"Xvfb", "xdotool", "import"}) {
    if (!OnPath(program)) {
      missing = std::string(program) + " is not installed (Debian xvfb, xdotool, imagemagick)";
      return false;
    }
  }
  return true;
}

TEST(WindowEndToEndTest, WithoutADisplayItSaysSoAndExitsWith2) {
  const auto [output, status] =
      testing::RunShellCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                               std::string(TRAVO_EXECUTABLE) + " --window 2>&1 </dev/null");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(output.rfind("travo: ", 0), 0u) << output;
  EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
  const auto [badOutput, badStatus] =
      testing::RunShellCommand(std::string(TRAVO_EXECUTABLE) + " --window=huge 2>&1 </dev/null");
  EXPECT_EQ(badStatus, 2);
  EXPECT_NE(badOutput.find("huge"), std::string::npos) << badOutput;
}

// The real program in a window on a virtual X server, driven by X key events.
TEST(WindowEndToEndTest, RunsUnderXvfbAndQuitsFromTheMenu) {
  std::string missing;
  if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
  XServer x;
  if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
  EXPECT_NE(x.StartProgram(), "") << "no window came up";
  x.Keys("Escape Escape");  // the date screen, then the user picker
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const fs::path shot = x.Folder() / "window.png";
  std::system((x.Prefix() + "import -window root " + shot.string() + " 2>/dev/null").c_str());
  EXPECT_TRUE(fs::exists(shot)) << "no screenshot";
  // The main menu's blue and its yellow letters are there.
  const auto [colours, status] =
      testing::RunShellCommand("convert " + shot.string() + " -format %c histogram:info:- 2>/dev/null");
  EXPECT_NE(colours.find("#0000AA"), std::string::npos);
  EXPECT_NE(colours.find("#FFFF55"), std::string::npos);
  x.Keys("q y");
  EXPECT_EQ(AwaitExit(x.Program(), 10), 0);
}

// The close button as a window manager sends it: with nothing unsaved the
// program ends at once with status 0; with an edited list it asks, N goes on
// and Y ends without writing the list.
TEST(WindowEndToEndTest, TheCloseButtonEndsAtOnceOrAsksWhenSomethingIsUnsaved) {
  std::string missing;
  if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
  {
    XServer x;
    if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
    const std::string window = x.StartProgram();
    ASSERT_NE(window, "") << "no window came up";
    x.Keys("Escape Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(testing::SendWindowClose(x.Name(), window));
    EXPECT_EQ(AwaitExit(x.Program(), 10), 0);
  }
  XServer x("1920x1080");
  if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
  const std::string window = x.StartProgram();
  ASSERT_NE(window, "") << "no window came up";
  x.Keys("Escape Escape e c Return");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(testing::SendWindowClose(x.Name(), window));
  x.Keys("n");
  EXPECT_EQ(AwaitExit(x.Program(), 1), -1) << "N goes back: the program runs on";
  ASSERT_TRUE(testing::SendWindowClose(x.Name(), window));
  x.Keys("y");
  EXPECT_EQ(AwaitExit(x.Program(), 10), 0);
  for (const auto& entry : fs::directory_iterator(x.Folder())) {
    EXPECT_NE(entry.path().extension(), ".LST") << entry.path();
  }
}

// Sharp on a 1600x1200 screen: a 2x2 picture in a window of its size. F11
// with no window manager to grant the full screen leaves the window as it
// was, and the picture stays whole in it.
TEST(WindowEndToEndTest, SharpStartsAtItsPictureSizeAndFollowsTheRealWindowAfterF11) {
  std::string missing;
  if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
  XServer x("1600x1200");
  if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
  const std::string window = x.StartProgram("--window=sharp");
  ASSERT_NE(window, "") << "no window came up";
  x.Keys("Escape Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(x.SizeOf(window), "1476x832");
  const long blueBefore = x.PixelsOf(window, "#0000AA");
  EXPECT_GT(blueBefore, 1476L * 832 / 2);
  x.Keys("F11");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(x.SizeOf(window), "1476x832");
  EXPECT_GT(x.PixelsOf(window, "#0000AA"), blueBefore * 97 / 100) << "the picture was cut";
  x.Keys("q y");
  EXPECT_EQ(AwaitExit(x.Program(), 10), 0);
}

// A layout with dead keys (US international): the first dead key the
// program sees composes with the next letter, as the desktop's own input
// would have it, though the table is read only then. Saved with F5, the list
// holds the letters in the code page (\x82 is CP437's e acute).
TEST(WindowEndToEndTest, DeadKeysComposeFromTheFirstOne) {
  std::string missing;
  if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
  if (!OnPath("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed (Debian x11-xkb-utils)";
  XServer x;
  if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
  if (std::system((x.Prefix() + "setxkbmap -layout us -variant intl 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "setxkbmap cannot set the US international layout";
  const std::string window = x.StartProgram("--window");
  ASSERT_NE(window, "") << "no window came up";
  // Then a grave on a, and a sequence no table has (acute, q), which types
  // nothing.
  x.Keys("Escape Escape E dead_acute e dead_grave a dead_acute q Return F5 m i n e Return");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::ifstream file(x.Folder() / "MINE.LST", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, "\x82\x85\x01");
  // Saved: the close button ends the program at once.
  ASSERT_TRUE(testing::SendWindowClose(x.Name(), window));
  EXPECT_EQ(AwaitExit(x.Program(), 10), 0);
}

TEST(WindowEndToEndTest, ALostDisplayEndsWithAStatusAndMessageOfItsOwn) {
  std::string missing;
  if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
  XServer x;
  if (!x.Up()) GTEST_SKIP() << "Xvfb did not start on " << x.Name();
  const fs::path errors = x.Folder() / "errors.txt";
  ASSERT_NE(x.StartProgram("--window", errors.string()), "") << "no window came up";
  x.Keys("Escape Escape");
  x.KillServer();
  EXPECT_EQ(AwaitExit(x.Program(), 10), kLostDisplayStatus);
  std::ifstream file(errors);
  const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("travo: the window's display was lost"), std::string::npos) << said;
}

}  // namespace
}  // namespace travo
