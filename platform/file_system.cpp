#include "platform/file_system.h"

#include <algorithm>
#include <utility>

namespace travo {

int FileSystem::ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) {
  std::string whole;
  if (const int result = ReadFile(path, whole); result != error::kNone) return result;
  const std::string_view rest = whole;
  const std::size_t step = std::max<std::size_t>(blockLength, 1);
  for (std::size_t start = 0; start < rest.size(); start += step) {
    if (!take(Block{0, rest.substr(start, step)})) break;
  }
  return error::kNone;
}

int FileSystem::CreateNewFile(std::string_view path) {
  if (FileExists(path)) return error::kFileAlreadyExists;
  return ReplaceFile(path, {});
}

int FileSystem::PlaceNewFile(std::string_view path, std::string_view bytes) {
  if (FileExists(path)) return error::kFileAlreadyExists;
  return ReplaceFile(path, bytes);
}

int FileSystem::ReadFileUpTo(std::string_view path, std::size_t limit, std::string& bytes) {
  std::string start;
  const int result = ReadBlocks(path, std::min<std::size_t>(limit, 65536), [&](const Block& block) {
    const std::size_t zeros =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.zeros, limit - start.size()));
    start.append(zeros, '\0');
    start.append(block.bytes.substr(0, limit - start.size()));
    return start.size() < limit;
  });
  if (result == error::kNone) bytes = std::move(start);
  return result;
}

}  // namespace travo
