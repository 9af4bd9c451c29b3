#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace travo {

// No list needs more: 5000 entries of a few words each fit in well under 1 MB.
inline constexpr std::size_t kLargestExchangeFile = 64 * 1024 * 1024;

enum class ReadOutcome { kRead, kMissing, kFolder, kUnreadable, kTooLarge };

// Reads a file of the machine whole, but never more than `limit` bytes;
// `problem` says what went wrong otherwise.
ReadOutcome ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                            std::string& problem);

// Puts `bytes` at `path` in one atomic replace. Refuses a folder, and an
// existing file unless `replace`. Returns an empty text or what went wrong.
std::string PlaceFile(const std::filesystem::path& path, std::string_view bytes, bool replace);

}  // namespace travo
