// A long seeded stream of random keys against the whole program:
//   travo_key_stream [--keys N] [--seed S] [--codepage N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "stress/key_stream.h"

namespace {

long PeakMemoryKilobytes() {
  rusage usage{};
  return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

}  // namespace

int main(int argc, char** argv) {
  travo::stress::KeyStreamOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    if (flag == "--keys") options.keys = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--seed") options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--codepage") options.codePage = std::atoi(argv[i + 1]);
  }
  const auto start = std::chrono::steady_clock::now();
  travo::stress::KeyStreamReport report = travo::stress::RunKeyStream(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("keys %llu, program runs %llu, restore probes %llu, idle periods %llu, virtual time %.0f s\n",
              static_cast<unsigned long long>(report.keysSent),
              static_cast<unsigned long long>(report.programRuns),
              static_cast<unsigned long long>(report.restoreProbes),
              static_cast<unsigned long long>(report.idlePeriods), report.virtualSeconds);
  std::printf("held hot keys %llu, floods %llu\n", static_cast<unsigned long long>(report.heldRuns),
              static_cast<unsigned long long>(report.floods));
  std::printf("%.1f s, %.0f keys/s, peak memory %ld KB\n", seconds,
              seconds > 0 ? static_cast<double>(report.keysSent) / seconds : 0.0, PeakMemoryKilobytes());
  for (const auto& [screen, count] : report.keysPerScreen) {
    std::printf("  %-36s %10llu keys\n", screen.c_str(), static_cast<unsigned long long>(count));
  }
  if (!report.failure.empty()) {
    std::printf("FAILED: %s\n", report.failure.c_str());
    return 1;
  }
  std::printf("every invariant held\n");
  return 0;
}
