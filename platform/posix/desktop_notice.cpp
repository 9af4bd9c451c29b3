#include "platform/posix/desktop_notice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace travo {
namespace {

// The program's process, or -1 when it cannot be started (not installed).
// What it prints goes nowhere: the program's own output stays its own.
pid_t Start(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = ::posix_spawnp(&child, arguments[0], &quiet, nullptr, arguments.data(), environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  return failed != 0 ? -1 : child;
}

// notify-send returns at once, failing where no notification service runs;
// one that hangs is given up after a few seconds.
bool Succeeds(const std::vector<std::string>& command) {
  const pid_t child = Start(command);
  if (child < 0) return false;
  const timespec pause{0, 50'000'000};
  for (int tries = 0; tries < 100; ++tries) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    ::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

}  // namespace

bool ShowDesktopNotice(const std::string& title, const std::string& message) {
  // No desktop to show it on.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return false;
  if (Succeeds({"notify-send", "--urgency=critical", "--icon=travo", "--", title, message})) return true;
  // A dialog stays until it is closed: it is left to run on its own.
  const std::vector<std::vector<std::string>> dialogs = {
      {"zenity", "--error", "--no-markup", "--title", title, "--text", message},
      {"kdialog", "--title", title, "--error", message},
      {"xmessage", "-center", title + ": " + message},
      {"x-terminal-emulator", "-e", "sh", "-c", "printf '%s\\n\\n%s' \"$1\" 'Press Enter to close.'; read _",
       "sh", title + ": " + message},
  };
  for (const auto& dialog : dialogs) {
    if (Start(dialog) >= 0) return true;
  }
  return false;
}

}  // namespace travo
