#include "platform/window/window_platform.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/civil_date.h"

namespace travo {
namespace {

constexpr std::int64_t kLargestFigure = INT32_MAX;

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

}  // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::Open(const WindowOptions& options, std::string& problem) {
  auto frontEnd = WindowFrontEnd::Open(options, problem);
  if (!frontEnd) return nullptr;
  return std::make_unique<WindowPlatform>(OpenKey{}, std::move(frontEnd));
}

WindowPlatform::WindowPlatform(OpenKey, std::unique_ptr<WindowFrontEnd> frontEnd)
    : frontEnd_(std::move(frontEnd)), files_(DiskFileSystem::FromEnvironment()) {
  int stackMark = 0;
  stackStart_ = reinterpret_cast<std::uintptr_t>(&stackMark);
}

WindowPlatform::~WindowPlatform() = default;

void WindowPlatform::EndIfClosed() {
  if (!frontEnd_->Closed()) return;
  // Every file is replaced atomically, so ending between two writes leaves
  // each one whole. A hang-up that is ignored (nohup) must still end it.
  std::signal(SIGHUP, SIG_DFL);
  std::raise(SIGHUP);
}

std::optional<PcKey> WindowPlatform::ReadKeyNoWait() {
  frontEnd_->Present(video_);
  EndIfClosed();
  return frontEnd_->ReadKeyNoWait();
}

LockState WindowPlatform::Locks() { return frontEnd_->Locks(); }

double WindowPlatform::MonotonicSeconds() { return MonotonicClockSeconds(); }

void WindowPlatform::WaitForInput(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitForInput(deadline);
  EndIfClosed();
}

void WindowPlatform::WaitUntil(double deadline) {
  frontEnd_->Present(video_);
  frontEnd_->WaitUntil(deadline);
  EndIfClosed();
}

CivilTime WindowPlatform::Now() {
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

bool WindowPlatform::SetProgramDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  const CivilTime shown = Now();
  const long long today = DaysFromCivil(shown.year, shown.month, shown.day) - dateOffsetDays_;
  dateOffsetDays_ = DaysFromCivil(year, month, day) - today;
  return true;
}

void WindowPlatform::Beep() { frontEnd_->Bell(); }

void WindowPlatform::Tone(int /*frequency*/, double ticks) {
  frontEnd_->Bell();
  if (ticks > 0) WaitUntil(MonotonicSeconds() + ticks / 18.2);
}

void WindowPlatform::PlayBackground(std::string_view /*tune*/) { frontEnd_->Bell(); }

MemoryFigures WindowPlatform::Memory() {
  int stackMark = 0;
  const auto here = reinterpret_cast<std::uintptr_t>(&stackMark);
  rlimit limit{};
  std::int64_t stackSize = 8 << 20;
  if (::getrlimit(RLIMIT_STACK, &limit) == 0) {
    stackSize = limit.rlim_cur == RLIM_INFINITY
                    ? kLargestFigure
                    : static_cast<std::int64_t>(std::min<rlim_t>(limit.rlim_cur, kLargestFigure));
  }
  // What the process used before the platform existed: a rough allowance.
  constexpr std::int64_t kUsedBeforeStart = 64 * 1024;
  const std::int64_t used = here < stackStart_ ? static_cast<std::int64_t>(stackStart_ - here) : 0;
  MemoryFigures figures;
  figures.stackLeft = std::clamp<std::int64_t>(stackSize - used - kUsedBeforeStart, 0, kLargestFigure);
  figures.freeTableSpace = AvailableMemory();
  figures.freeStringSpace = figures.freeTableSpace;
  return figures;
}

}  // namespace travo
