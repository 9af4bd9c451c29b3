#include "window_figures.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/machine.h"
#include "platform/posix/system_clock.h"
#include "platform/window/window_front_end.h"
#include "support/sdl_key_events.h"
#include "trainer_session.h"
#include "travo/shell/start_up.h"

namespace travo::bench {

namespace {

using testing::PushKey;

constexpr double kChildTimeout = 60;

double ProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// In the child: the program runs on this thread's SDL window while a second
// thread queues keys and watches the frames. Writes the figures to `out`.
[[noreturn]] void RunChild(const std::string& driveFolder, double idleSeconds, int keys, int out) {
  ::setenv("TRAVO_DRIVE_C", driveFolder.c_str(), 1);
  std::atomic<double> lastFrame{0};
  std::atomic<long> frames{0};
  WindowOptions options;
  options.framePresented = [&](double when) {
    lastFrame.store(when);
    frames.fetch_add(1);
  };
  std::string problem;
  const CodePage page = MakeDefaultCodePage();
  auto window = WindowFrontEnd::Open(options, page, problem);
  if (!window) {
    const std::string line = "window: " + problem;
    static_cast<void>(::write(out, line.data(), line.size()));
    _exit(3);
  }
  WindowFigures figures;
  std::thread driver([&] {
    Sleep(1.0);
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);  // the date screen
    Sleep(0.5);
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);  // the user picker
    Sleep(1.5);
    const long framesBefore = frames.load();
    const double processorBefore = ProcessorSeconds();
    const double start = SystemClock::Monotonic();
    Sleep(idleSeconds);
    figures.idleSeconds = SystemClock::Monotonic() - start;
    figures.processorSeconds = ProcessorSeconds() - processorBefore;
    figures.processorPercent = 100 * figures.processorSeconds / figures.idleSeconds;
    figures.framesPerSecond = static_cast<double>(frames.load() - framesBefore) / figures.idleSeconds;
    double total = 0;
    for (int i = 0; i < keys; ++i) {
      Sleep(0.137);  // out of step with the marquee
      const double pushed = SystemClock::Monotonic();
      PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
      while (lastFrame.load() < pushed && SystemClock::Monotonic() < pushed + 1) Sleep(0.0002);
      const double delay = (lastFrame.load() - pushed) * 1000;
      total += delay;
      figures.worstKeyToFrameMs = std::max(figures.worstKeyToFrameMs, delay);
      ++figures.keys;
    }
    figures.meanKeyToFrameMs = figures.keys > 0 ? total / figures.keys : 0;
    PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, "q");
    Sleep(0.3);
    PushKey(SDLK_y, SDL_SCANCODE_Y, KMOD_NONE, "y");
  });
  Machine machine(*window, false, page);
  const int status = RunTrainer(machine.Parts(), "");
  driver.join();
  char line[256];
  const int length = std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f %d %.6f %.6f", status,
                                   figures.idleSeconds, figures.processorSeconds, figures.framesPerSecond,
                                   figures.keys, figures.meanKeyToFrameMs, figures.worstKeyToFrameMs);
  static_cast<void>(::write(out, line, static_cast<std::size_t>(std::max(length, 0))));
  _exit(0);
}

// An Xvfb of the bench's own when there is no display; its pid, or 0.
pid_t StartXvfb(std::string& display) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return 0;
  display = ":" + std::to_string(500 + ::getpid() % 400);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    _exit(127);
  }
  Sleep(1.0);
  return pid;
}

// $DISPLAY, or an Xvfb of the bench's own set as $DISPLAY: its pid then, 0
// when there is none, -1 when no display can be had.
pid_t UseDisplay(std::string& display, std::string& failure) {
  const char* existing = std::getenv("DISPLAY");
  if (existing != nullptr && *existing != '\0') {
    display = existing;
    return 0;
  }
  std::string made;
  const pid_t xvfb = StartXvfb(made);
  if (xvfb == 0) {
    failure = "no DISPLAY and no Xvfb (Debian xvfb) to make one";
    return -1;
  }
  ::setenv("DISPLAY", made.c_str(), 1);
  display = "started Xvfb " + made;
  return xvfb;
}

void StopDisplay(pid_t xvfb) {
  if (xvfb <= 0) return;
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  ::unsetenv("DISPLAY");
}

}  // namespace

bool MeasureWindowProgram(const std::string& driveFolder, double seconds, WindowProgramFigures& figures,
                          std::string& failure) {
  std::string display;
  const pid_t xvfb = UseDisplay(display, failure);
  if (xvfb < 0) return false;
  const std::string program = ProgramUnderMeasure();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("TRAVO_DRIVE_C", driveFolder.c_str(), 1);
    ::setenv("TRAVO_SOUND", "off", 1);
    ::execl(program.c_str(), program.c_str(), "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  Sleep(3.0);  // up and at the main menu, past the start-up work
  const std::string task = std::to_string(child);
  const auto wakeUps = [&]() -> long long {
    std::ifstream status("/proc/" + task + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
    }
    return -1;
  };
  const auto ticks = [&]() -> long long {
    std::ifstream stat("/proc/" + task + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t afterName = line.rfind(')');
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(line.substr(afterName + 1));
    std::string field;
    for (int number = 3; number <= 13; ++number) fields >> field;
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    return user + system;
  };
  const long long wakeUpsBefore = wakeUps();
  const long long ticksBefore = ticks();
  const double start = SystemClock::Monotonic();
  Sleep(seconds);
  figures.seconds = SystemClock::Monotonic() - start;
  const long long wakeUpsAfter = wakeUps();
  const long long ticksAfter = ticks();
  const bool running = ::waitpid(child, nullptr, WNOHANG) == 0;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  StopDisplay(xvfb);
  if (!running || wakeUpsBefore < 0 || wakeUpsAfter < 0 || ticksBefore < 0 || ticksAfter < 0) {
    failure = program + " --window ended or could not be watched";
    return false;
  }
  figures.wakeUpsPerSecond = static_cast<double>(wakeUpsAfter - wakeUpsBefore) / figures.seconds;
  figures.processorPercent = 100.0 * static_cast<double>(ticksAfter - ticksBefore) /
                             static_cast<double>(::sysconf(_SC_CLK_TCK)) / figures.seconds;
  return true;
}

bool MeasureWindow(const std::string& driveFolder, double idleSeconds, int keys, WindowFigures& figures,
                   std::string& failure) {
  const pid_t xvfb = UseDisplay(figures.display, failure);
  if (xvfb < 0) return false;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    failure = "no pipe";
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    RunChild(driveFolder, idleSeconds, keys, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  std::string reply;
  const double deadline = SystemClock::Monotonic() + idleSeconds + keys * 0.2 + kChildTimeout;
  int status = 0;
  bool ended = false;
  while (!ended && SystemClock::Monotonic() < deadline) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) Sleep(0.05);
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  char buffer[512];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    reply.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  StopDisplay(xvfb);
  if (!ended) {
    failure = "the program in the window did not quit from the main menu";
    return false;
  }
  int programStatus = -1;
  if (std::sscanf(reply.c_str(), "%d %lf %lf %lf %d %lf %lf", &programStatus, &figures.idleSeconds,
                  &figures.processorSeconds, &figures.framesPerSecond, &figures.keys,
                  &figures.meanKeyToFrameMs, &figures.worstKeyToFrameMs) != 7 ||
      programStatus != 0) {
    failure = reply.empty() ? "the program in the window ended early" : reply;
    return false;
  }
  figures.processorPercent = 100 * figures.processorSeconds / figures.idleSeconds;
  return true;
}

bool MeasureWindowStart(const std::string& driveFolder, int runs, WindowStartFigures& figures,
                        std::string& failure) {
  std::string display;
  const pid_t xvfb = UseDisplay(display, failure);
  if (xvfb < 0) return false;
  figures = {};
  std::vector<double> opened;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    int pipe[2];
    if (::pipe(pipe) != 0) break;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      ::setenv("TRAVO_DRIVE_C", driveFolder.c_str(), 1);
      WindowOptions options;
      double moments[2] = {};  // when the opening began, when it returned
      options.framePresented = [&](double when) {
        const double ms[2] = {(moments[1] - moments[0]) * 1000, (when - moments[0]) * 1000};
        static_cast<void>(::write(pipe[1], ms, sizeof ms));
        _exit(0);
      };
      std::string problem;
      const CodePage page = MakeDefaultCodePage();
      moments[0] = SystemClock::Monotonic();
      auto window = WindowFrontEnd::Open(options, page, problem);
      moments[1] = SystemClock::Monotonic();
      if (!window) _exit(3);
      Machine machine(*window, false, page);
      RunTrainer(machine.Parts(), "");
      _exit(4);
    }
    ::close(pipe[1]);
    double ms[2] = {-1, -1};
    const bool read = ::read(pipe[0], ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    if (!read || ms[1] < 0) {
      failure = "the window gave no picture";
      break;
    }
    opened.push_back(ms[0]);
    times.push_back(ms[1]);
  }
  StopDisplay(xvfb);
  if (times.empty()) return false;
  std::sort(times.begin(), times.end());
  figures.runs = static_cast<int>(times.size());
  figures.fastestMs = times.front();
  figures.slowestMs = times.back();
  figures.medianMs = times[times.size() / 2];
  figures.meanMs = std::accumulate(times.begin(), times.end(), 0.0) / figures.runs;
  std::sort(opened.begin(), opened.end());
  figures.openMedianMs = opened[opened.size() / 2];
  return failure.empty();
}

}  // namespace travo::bench
