/*
 * Checks how travo names a deck library it cannot use and the package that brings it. The naming
 * rule is tested first on plain strings, then SharedLibrary on an absent and a present library,
 * and last the whole travo import command in a shell, with a broken file in the library's place.
 * That last test covers just the libraries whose macros the build defines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/shared_library.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"
#include "support/zip_maker.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

TEST(SharedLibraryTest, NamesThePackageOfASonameAsDebianDoes) {
  // A hyphen parts name and version when the name ends in a digit: libsqlite3 and 0 give
  // libsqlite3-0, while libexpat and 1 give libexpat1. A soname without the lib prefix, a stem or
  // an all-digit version gives an empty string.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"libexpat.so.1", "libexpat1"},
      {"libsqlite3.so.0", "libsqlite3-0"},
      {"libzstd.so.1", "libzstd1"},
      {"libzip.so.4", "libzip4"},
      {"libfoo-2.0.so.3", "libfoo-2.0-3"},
      {"libzip.so", ""},
      {"zip.so.4", ""},
      {"lib.so.4", ""},
      {"libzip.so.4a", ""},
      {"", ""},
  };
  for (const auto& [soname, package] : cases) EXPECT_EQ(PackageOfSoname(soname), package) << soname;
}

TEST(SharedLibraryTest, ALibraryThatIsNotThereOrLacksACallIsNamedWithItsPackage) {
  const SharedLibrary absent("libtravo-absent.so.7");
  EXPECT_EQ(absent.Failure().rfind("travo cannot load libtravo-absent.so.7 (", 0), 0u) << absent.Failure();
  EXPECT_NE(absent.Failure().find("): install the package libtravo-absent7"), std::string::npos)
      << absent.Failure();

  SharedLibrary present("libc.so.6");
  void (*call)() = nullptr;
  present.Find("malloc", call);
  EXPECT_NE(call, nullptr);
  EXPECT_EQ(present.Failure(), "");
  // call still holds the address of malloc here, so the null below proves that a failed Find
  // clears it.
  present.Find("travo_no_such_call", call);
  EXPECT_EQ(call, nullptr);
  EXPECT_EQ(present.Failure(),
            "travo cannot use libc.so.6, which lacks travo_no_such_call: install the package libc6");
}

struct UnloadedCase {
  const char* soname;
  const char* package;
  const char* file;
  std::string bytes;
  const char* kind;  // what the message calls the file
};

// travo import, given a file whose library cannot be loaded (a file of the
// library's name that is none, found first on the library path), says in one
// line which library and package it wants and writes nothing.
TEST(SharedLibraryTest, ImportNamesTheLibraryItCannotLoadAndWritesNothing) {
  // The length 16 takes in the literal's closing zero byte, as the text itself has 15 characters.
  const std::string sqlite(std::string("SQLite format 3", 16) + std::string(100, '\0'));
  std::vector<UnloadedCase> cases;
#ifdef TRAVO_EXPAT_SONAME
  cases.push_back({TRAVO_EXPAT_SONAME, "libexpat1", "words.kvtml",
                   "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"></kvtml>\n", "is XML, and"});
#endif
#ifdef TRAVO_SQLITE3_SONAME
  cases.push_back({TRAVO_SQLITE3_SONAME, "libsqlite3-0", "deck.anki2", sqlite, "is an Anki collection, and"});
#endif
#if defined(TRAVO_LIBZSTD_SONAME) && defined(TRAVO_HAVE_LIBZIP)
  cases.push_back({TRAVO_LIBZSTD_SONAME, "libzstd1", "deck.apkg", ZipOf({{"collection.anki21b", "x"}}),
                   "is an Anki package of the newer kind (collection.anki21b), and"});
#endif
#if defined(TRAVO_LIBZIP_SONAME)
  cases.push_back({TRAVO_LIBZIP_SONAME, "libzip4", "deck.apkg", "PK\x03\x04" + std::string(60, '\0'),
                   "is a zip archive, and"});
#endif
  if (cases.empty()) GTEST_SKIP() << "this build links its deck libraries";
  for (const UnloadedCase& each : cases) {
    SCOPED_TRACE(each.soname);
    ScratchFolder scratch("travo-unloaded");
    const fs::path libraries = scratch.Path() / "lib";
    fs::create_directory(libraries);
    // These 14 bytes are too few for an ELF header, so the loader answers "file too short", the
    // reason expected below.
    std::ofstream(libraries / each.soname) << "not a library\n";
    std::ofstream(scratch.Path() / each.file, std::ios::binary) << each.bytes;
    // LD_LIBRARY_PATH is searched before the system's default folders, so the broken file is found
    // ahead of an installed library; 2>&1 brings the error text into said.
    const auto [said, status] = testing::RunShellCommand(
        "cd '" + scratch.Path().string() + "' && env -u TRAVO_CODEPAGE LD_LIBRARY_PATH='" +
        libraries.string() + "' '" TRAVO_EXECUTABLE "' import " + each.file + " -o OUT.LST 2>&1");
    EXPECT_NE(status, 0);
    const std::string start = "travo import: " + std::string(each.file) + " " + each.kind;
    EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    EXPECT_NE(said.find("travo cannot load " + std::string(each.soname) + " ("), std::string::npos) << said;
    EXPECT_NE(said.find("file too short): install the package " + std::string(each.package) +
                        "; nothing written\n"),
              std::string::npos)
        << said;
    // The first newline must also be the last byte, which proves that the message is one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_FALSE(fs::exists(scratch.Path() / "OUT.LST"));
  }
}

}  // namespace
}  // namespace travo
