#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/shell_command.h"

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

// The exit status, or -1 when `pid` has not ended within `seconds`.
int AwaitExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(-pid, SIGTERM);
  if (AwaitExit(pid, 5) < 0) {
    ::kill(-pid, SIGKILL);
    AwaitExit(pid, 5);
  }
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
  for (const char* program : {"Xvfb", "xdotool", "import"}) {
    if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (Debian xvfb, xdotool, imagemagick)";
  }
  char pattern[] = "/tmp/travo_window_e2e_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const std::string display = ":" + std::to_string(90 + ::getpid() % 400);
  const pid_t server = Start("Xvfb " + display + " -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1");
  const std::string x = "DISPLAY=" + display + " ";
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    up = std::system((x + "xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!up) {
    Stop(server);
    fs::remove_all(folder);
    GTEST_SKIP() << "Xvfb did not start on " << display;
  }
  // Under the sanitizers: D-Bus, which SDL opens for the desktop's services,
  // keeps its allocations to the end of the process.
  const fs::path suppressions = folder / "lsan.supp";
  std::FILE* file = std::fopen(suppressions.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("leak:libdbus-1.so\n", file);
  std::fclose(file);
  const pid_t program = Start(
      "env -u SDL_VIDEODRIVER " + x + "LSAN_OPTIONS=suppressions=" + suppressions.string() +
      " TRAVO_DRIVE_C=" + folder.string() + " " + TRAVO_EXECUTABLE + " --window </dev/null >/dev/null 2>&1");
  const auto [window, found] = testing::RunShellCommand(
      x + "timeout 10 xdotool search --sync --name 'travo - drill trainer' 2>/dev/null");
  EXPECT_EQ(found, 0) << "no window came up";
  const auto keys = [&x](const std::string& names) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::system((x + "xdotool key --delay 150 " + names).c_str());
  };
  keys("Escape Escape");  // the date screen, then the user picker
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const fs::path shot = folder / "window.png";
  std::system((x + "import -window root " + shot.string() + " 2>/dev/null").c_str());
  EXPECT_TRUE(fs::exists(shot)) << "no screenshot";
  // The main menu's blue and its yellow letters are there.
  const auto [colours, status] =
      testing::RunShellCommand("convert " + shot.string() + " -format %c histogram:info:- 2>/dev/null");
  EXPECT_NE(colours.find("#0000AA"), std::string::npos);
  EXPECT_NE(colours.find("#FFFF55"), std::string::npos);
  std::printf("screenshot: %s\n", shot.c_str());
  keys("q y");
  EXPECT_EQ(AwaitExit(program, 10), 0);
  Stop(program);
  Stop(server);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace travo
