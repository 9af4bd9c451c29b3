#include "platform/posix/memory_readings.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <string>

namespace travo {
namespace {

// Both files are a few lines; more would not be what they should be.
constexpr std::size_t kLongestProcFile = 16 * 1024;

std::string ReadProcFile(const char* path) {
  std::ifstream file(path);
  std::string text;
  char c = 0;
  while (text.size() < kLongestProcFile && file.get(c)) text.push_back(c);
  return text;
}

std::optional<std::int64_t> LimitOf(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::int64_t>(
      std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(std::numeric_limits<std::int64_t>::max())));
}

// The whole number at the start of `text` after blanks, if it fits.
std::optional<std::int64_t> LeadingNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc{} || value < 0) return std::nullopt;
  return value;
}

std::optional<std::int64_t> Times(std::optional<std::int64_t> value, std::int64_t factor) {
  if (!value || factor <= 0 || *value > std::numeric_limits<std::int64_t>::max() / factor)
    return std::nullopt;
  return *value * factor;
}

}  // namespace

std::optional<std::int64_t> MemAvailableOf(std::string_view meminfo) {
  constexpr std::string_view kLabel = "MemAvailable:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    const std::string_view line = meminfo.substr(at, end - at);
    if (line.substr(0, kLabel.size()) == kLabel)
      return Times(LeadingNumber(line.substr(kLabel.size())), 1024);
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::int64_t> MappedBytesOf(std::string_view statm, std::int64_t pageSize) {
  return Times(LeadingNumber(statm), pageSize);
}

MemoryReadings ReadMemoryReadings() {
  MemoryReadings readings;
  readings.addressSpaceLimit = LimitOf(RLIMIT_AS);
  if (readings.addressSpaceLimit) {
    readings.addressSpaceInUse = MappedBytesOf(ReadProcFile("/proc/self/statm"), ::sysconf(_SC_PAGESIZE));
  }
  readings.memoryAvailable = MemAvailableOf(ReadProcFile("/proc/meminfo"));
  readings.stackLimit = LimitOf(RLIMIT_STACK);
  return readings;
}

std::int64_t FreeMemoryEstimate(const MemoryReadings& readings, std::int64_t largest) {
  std::int64_t estimate = largest;
  if (readings.addressSpaceLimit) {
    const std::int64_t inUse = readings.addressSpaceInUse.value_or(0);
    estimate = std::min(estimate, std::max<std::int64_t>(*readings.addressSpaceLimit - inUse, 0));
  }
  if (readings.memoryAvailable) estimate = std::min(estimate, *readings.memoryAvailable);
  return std::max<std::int64_t>(estimate, 0);
}

}  // namespace travo
