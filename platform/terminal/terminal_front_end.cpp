#include "platform/terminal/terminal_front_end.h"

#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>

#include "platform/posix/system_clock.h"

namespace travo {
namespace {

timespec TimespecOf(double seconds) {
  seconds = std::max(seconds, 0.0);
  timespec value{};
  value.tv_sec = static_cast<time_t>(seconds);
  value.tv_nsec = static_cast<long>((seconds - static_cast<double>(value.tv_sec)) * 1e9);
  if (value.tv_nsec >= 1000000000L) value.tv_nsec = 999999999L;
  return value;
}

bool IsLinuxConsole(int fd) {
  char type = 0;
  return ::ioctl(fd, KDGKBTYPE, &type) == 0;
}

// The terminal is gone: end the way a hang-up ends the program, terminal
// restore included.
void HangUp() { ::raise(SIGHUP); }

// The deepest the trainer goes (sixteen hot-key windows one inside another)
// takes about 150 KB of stack, opening the terminal (the terminal database's
// reader) over 100 KB; this leaves room for more.
constexpr rlim_t kStackNeeded = 512 * 1024;

// A soft limit below the need is raised where the hard limit allows it;
// otherwise the trainer does not start, for it would crash at the first deep
// step: `problem` says what to set.
bool EnoughStack(std::string& problem) {
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= kStackNeeded)
    return true;
  if (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= kStackNeeded) {
    stack.rlim_cur = kStackNeeded;
    if (::setrlimit(RLIMIT_STACK, &stack) == 0) return true;
  }
  problem = "the stack is limited to " + std::to_string(stack.rlim_cur / 1024) + " KB; the trainer needs " +
            std::to_string(kStackNeeded / 1024) + " KB (ulimit -s " + std::to_string(kStackNeeded / 1024) +
            ")";
  return false;
}

}  // namespace

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::Open(const CodePage& page, std::string& problem) {
  if (!EnoughStack(problem)) return nullptr;
  auto display = TerminalDisplay::Open(page, problem);
  if (!display) return nullptr;
  return std::make_unique<TerminalFrontEnd>(OpenKey{}, std::move(display), page);
}

TerminalFrontEnd::TerminalFrontEnd(OpenKey, std::unique_ptr<TerminalDisplay> display, const CodePage& page)
    : display_(std::move(display)), decoder_(page) {
  linuxConsole_ = IsLinuxConsole(STDIN_FILENO);
  if (display_->Depth() == ColourDepth::kMonochrome) {
    video_.videoMode = 7;
    video_.colourEnabled = false;
  }
}

TerminalFrontEnd::~TerminalFrontEnd() = default;

void TerminalFrontEnd::ReadInput(double seconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const timespec timeout = TimespecOf(seconds);
  if (::ppoll(&input, 1, &timeout, nullptr) <= 0) return;  // timeout, or a signal came
  if ((input.revents & POLLIN) == 0) {
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) HangUp();
    return;
  }
  char buffer[4096];
  const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), SystemClock::Monotonic());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    HangUp();
  }
}

void TerminalFrontEnd::PresentScreen() {
  if (display_->Present(video_)) return;
  // Keys typed while the notice hides the screen are dropped, not kept for
  // later: the user could not see what they would have answered.
  const std::size_t typedBefore = decoder_.KeysWaiting();
  constexpr double kResizeCheck = 0.1;
  do {
    ReadInput(kResizeCheck);
  } while (!display_->Present(video_));
  decoder_.DropKeysAfter(typedBefore);
}

std::optional<PcKey> TerminalFrontEnd::ReadKeyNoWait() {
  PresentScreen();
  ReadInput(0);
  return decoder_.Next(SystemClock::Monotonic());
}

LockState TerminalFrontEnd::Locks() {
  LockState locks;
  if (!linuxConsole_) return locks;
  char flags = 0;
  if (::ioctl(STDIN_FILENO, KDGKBLED, &flags) == 0 || ::ioctl(STDIN_FILENO, KDGETLED, &flags) == 0) {
    locks.numLock = (flags & K_NUMLOCK) != 0;
    locks.capsLock = (flags & K_CAPSLOCK) != 0;
  }
  return locks;
}

// Before a sound or a file step: a terminal too small keeps its notice, and
// the next wait for a key waits for room.
void TerminalFrontEnd::Present() { display_->Present(video_); }

void TerminalFrontEnd::WaitForInput(double deadline) {
  PresentScreen();
  for (;;) {
    const double now = SystemClock::Monotonic();
    if (decoder_.HasKey(now) || now >= deadline) return;
    double wake = deadline;
    if (const auto held = decoder_.Deadline()) wake = std::min(wake, *held);
    ReadInput(wake - now);
    // A resize that came meanwhile is shown at once.
    PresentScreen();
  }
}

void TerminalFrontEnd::WaitUntil(double deadline) {
  PresentScreen();
  const timespec until = TimespecOf(deadline);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    PresentScreen();
  }
}

void TerminalFrontEnd::Bell() { display_->Bell(); }

}  // namespace travo
