#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace travo {

// What the machine tells of its memory, in bytes; what it does not tell (or
// does not limit) is empty.
struct MemoryReadings {
  std::optional<std::int64_t> addressSpaceLimit;  // RLIMIT_AS
  std::optional<std::int64_t> addressSpaceInUse;  // the process's mapped memory
  std::optional<std::int64_t> memoryAvailable;    // MemAvailable of /proc/meminfo
  std::optional<std::int64_t> stackLimit;         // RLIMIT_STACK
};

// The readings of this process now.
MemoryReadings ReadMemoryReadings();

// The MemAvailable line of /proc/meminfo, in bytes.
std::optional<std::int64_t> MemAvailableOf(std::string_view meminfo);
// The first field of /proc/self/statm (pages mapped), in bytes.
std::optional<std::int64_t> MappedBytesOf(std::string_view statm, std::int64_t pageSize);

// The best estimate of the memory the process can still take: the smaller of
// the room left under its address-space limit and the memory the machine has
// available, of those it tells; `largest` when it tells neither, and never more.
std::int64_t FreeMemoryEstimate(const MemoryReadings& readings, std::int64_t largest);

}  // namespace travo
