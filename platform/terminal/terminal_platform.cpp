#include "platform/terminal/terminal_platform.h"

#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/civil_date.h"

namespace travo {
namespace {

constexpr std::int64_t kLargestFigure = INT32_MAX;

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

std::int64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    std::int64_t kibibytes = 0;
    if (fields >> kibibytes) return std::min(kibibytes * 1024, kLargestFigure);
  }
  return kLargestFigure;
}

// The terminal is gone: end the way a hang-up ends the program, terminal
// restore included.
void HangUp() { ::raise(SIGHUP); }

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open(std::string& problem) {
  auto display = TerminalDisplay::Open(problem);
  if (!display) return nullptr;
  return std::make_unique<TerminalPlatform>(OpenKey{}, std::move(display));
}

TerminalPlatform::TerminalPlatform(OpenKey, std::unique_ptr<TerminalDisplay> display)
    : display_(std::move(display)), files_(DiskFileSystem::FromEnvironment()) {
  stackStart_ = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  stackDeepest_ = stackStart_;
  linuxConsole_ = IsLinuxConsole(STDIN_FILENO);
  if (display_->Depth() == ColourDepth::kMonochrome) {
    video_.videoMode = 7;
    video_.colourEnabled = false;
  }
}

TerminalPlatform::~TerminalPlatform() = default;

void TerminalPlatform::ReadInput(double seconds) {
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
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), MonotonicSeconds());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    HangUp();
  }
}

void TerminalPlatform::PresentScreen() {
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

void TerminalPlatform::NoteStackDepth() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  stackDeepest_ = std::min(stackDeepest_, here);
}

std::optional<PcKey> TerminalPlatform::ReadKeyNoWait() {
  NoteStackDepth();
  PresentScreen();
  ReadInput(0);
  return decoder_.Next(MonotonicSeconds());
}

LockState TerminalPlatform::Locks() {
  LockState locks;
  if (!linuxConsole_) return locks;
  char flags = 0;
  if (::ioctl(STDIN_FILENO, KDGKBLED, &flags) == 0 || ::ioctl(STDIN_FILENO, KDGETLED, &flags) == 0) {
    locks.numLock = (flags & K_NUMLOCK) != 0;
    locks.capsLock = (flags & K_CAPSLOCK) != 0;
  }
  return locks;
}

double TerminalPlatform::MonotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void TerminalPlatform::Present() { PresentScreen(); }

void TerminalPlatform::WaitForInput(double deadline, InputWait /*who*/) {
  NoteStackDepth();
  PresentScreen();
  for (;;) {
    const double now = MonotonicSeconds();
    if (decoder_.HasKey(now) || now >= deadline) return;
    double wake = deadline;
    if (const auto held = decoder_.Deadline()) wake = std::min(wake, *held);
    ReadInput(wake - now);
    // A resize that came meanwhile is shown at once.
    PresentScreen();
  }
}

void TerminalPlatform::WaitUntil(double deadline) {
  PresentScreen();
  const timespec until = TimespecOf(deadline);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    PresentScreen();
  }
}

CivilTime TerminalPlatform::Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const long long days =
      DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + dateOffsetDays_;
  const CivilDate date = CivilFromDays(days);
  CivilTime time;
  time.year = date.year;
  time.month = date.month;
  time.day = date.day;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = std::min(local.tm_sec, 59);  // a leap second stays inside the minute
  time.weekday = WeekdayFromDays(days);
  time.secondsSinceMidnight = time.hour * 3600.0 + time.minute * 60.0 + time.second +
                              static_cast<double>(now.tv_nsec) * 1e-9;
  return time;
}

bool TerminalPlatform::SetProgramDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  const CivilTime shown = Now();
  const long long today = DaysFromCivil(shown.year, shown.month, shown.day) - dateOffsetDays_;
  dateOffsetDays_ = DaysFromCivil(year, month, day) - today;
  return true;
}

void TerminalPlatform::Beep() { display_->Bell(); }

void TerminalPlatform::Tone(int /*frequency*/, double ticks) {
  display_->Bell();
  if (ticks > 0) WaitUntil(MonotonicSeconds() + ticks / 18.2);
}

void TerminalPlatform::PlayBackground(std::string_view /*tune*/) { display_->Bell(); }

MemoryFigures TerminalPlatform::Figures() {
  NoteStackDepth();
  rlimit limit{};
  std::int64_t stackSize = 8 << 20;
  if (::getrlimit(RLIMIT_STACK, &limit) == 0) {
    stackSize = limit.rlim_cur == RLIM_INFINITY
                    ? kLargestFigure
                    : static_cast<std::int64_t>(std::min<rlim_t>(limit.rlim_cur, kLargestFigure));
  }
  // What the process used before the platform existed: a rough allowance.
  constexpr std::int64_t kUsedBeforeStart = 64 * 1024;
  const auto used = static_cast<std::int64_t>(stackStart_ - stackDeepest_);
  MemoryFigures figures;
  figures.stackLeft = std::clamp<std::int64_t>(stackSize - used - kUsedBeforeStart, 0, kLargestFigure);
  figures.freeTableSpace = AvailableMemory();
  figures.freeStringSpace = figures.freeTableSpace;
  return figures;
}

}  // namespace travo
