#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace travo {

// The program's own files: a base name of up to eight characters and one of
// these extensions.
inline constexpr std::size_t kLongestBaseName = 8;
inline constexpr std::string_view kListExtension = ".LST";
inline constexpr std::string_view kProfileExtension = ".SET";
inline constexpr std::string_view kAltKeyExtension = ".ALT";
// What a list name or a choice of alternate-key file holds when there is no file.
inline constexpr std::string_view kNoFileName = "NONE";

// Files that hold a few short lines are read only this far.
inline constexpr std::size_t kSmallFileReadLimit = 64 * 1024;

// Names come two ways, with two rules. A name the user types (Save List, a
// new user, travo import's list) has only the characters of the file-name
// field: digits, "?", "@" and letters, folded to capitals. A name found on a
// drive may hold whatever the host allows; it is kept only as long as it
// names that very file and stays where it was found.

// A character of the file-name field, small letters counted as capitals.
bool IsTypedNameCharacter(char c);
// One to kLongestBaseName characters of the file-name field.
bool IsTypedListName(std::string_view name);
// A typed list name and ".LST" in any case.
bool IsTypedListFileName(std::string_view fileName);

// A list file name a profile may keep: one to kLongestBaseName characters with
// no drive, folder, dot or control character, then ".LST" in any case.
bool IsListFileName(std::string_view name);

// The base name of a found file when a name of up to `longest` characters
// shows it whole and opening that name opens that very file; "" otherwise
// (no base, a dot in it, a trailing blank, too long).
std::string FoundBaseName(std::string_view found, std::string_view extension, std::size_t longest);

}  // namespace travo
