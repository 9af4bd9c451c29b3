/*
 * Judges file names by a strict rule for typed ones and looser rules for those found on a drive or
 * kept in a profile; the extension is cut off and the base tested.
 */
#include "formats/file_names.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace travo {

namespace {

// Only the name is folded, so `extension` must be given in capitals. The length test keeps the
// subtraction from wrapping below zero.
bool EndsWithExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(),
                    [](char a, char b) { return UpperAscii(a) == b; });
}

}  // namespace

bool IsTypedNameCharacter(char c) {
  const char upper = UpperAscii(c);
  return (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == '?' || c == '@';
}

bool IsTypedListName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestBaseName &&
         std::all_of(name.begin(), name.end(), IsTypedNameCharacter);
}

bool IsTypedListFileName(std::string_view fileName) {
  if (!EndsWithExtension(fileName, kListExtension)) return false;
  return IsTypedListName(fileName.substr(0, fileName.size() - kListExtension.size()));
}

bool IsListFileName(std::string_view name) {
  if (name.size() <= kListExtension.size() || !EndsWithExtension(name, kListExtension)) return false;
  const std::string_view base = name.substr(0, name.size() - kListExtension.size());
  if (base.size() > kLongestBaseName) return false;
  return std::none_of(base.begin(), base.end(), [](char c) {
    // Without the cast, bytes from 128 up would be negative where char is signed and be refused as
    // control characters.
    return static_cast<unsigned char>(c) < 32 || std::string_view("./\\:").find(c) != std::string_view::npos;
  });
}

// The ending is cut by length, not compared, so `found` must already end in `extension`:
// "WORDS.LST" with ".LST" gives "WORDS".
std::string FoundBaseName(std::string_view found, std::string_view extension, std::size_t longest) {
  if (found.size() <= extension.size()) return "";
  const std::string_view base = found.substr(0, found.size() - extension.size());
  if (base.size() > longest || base.find('.') != std::string_view::npos || base.back() == ' ') return "";
  return std::string(base);
}

}  // namespace travo
