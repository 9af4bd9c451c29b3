/*
 * Checks how the folder behind each drive is chosen and how the choice is described to the user.
 * The environment is a map handed in through a lookup function and the working directory is a
 * plain argument, so the process's own environment plays no part. The chosen folders and the text
 * naming their sources are compared with fixed values, and the folders named need not exist.
 */
#include "platform/posix/drive_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace travo {
namespace {

// One start of the program: its variables, whether --home was given, and what drive C should
// become. sourceC holds just the beginning of the source text.
struct Case {
  const char* name;
  std::map<std::string, std::string> environment;
  bool home;
  std::string driveC;
  std::string sourceC;
};

TEST(DriveFoldersTest, DriveCComesFromTheCommandLineTheEnvironmentOrTheWorkingDirectory) {
  const Case cases[] = {
      {"working directory", {}, false, "/work", "the working directory"},
      {"TRAVO_DRIVE_C", {{"TRAVO_DRIVE_C", "/lists"}}, false, "/lists", "TRAVO_DRIVE_C"},
      {"empty TRAVO_DRIVE_C", {{"TRAVO_DRIVE_C", ""}}, false, "/work", "the working directory"},
      {"--home with XDG_DATA_HOME", {{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, true, "/d/travo", "--home"},
      {"--home with HOME only", {{"HOME", "/h"}}, true, "/h/.local/share/travo", "--home"},
      {"--home outranks TRAVO_DRIVE_C",
       {{"TRAVO_DRIVE_C", "/lists"}, {"HOME", "/h"}},
       true,
       "/h/.local/share/travo",
       "--home"},
      // A relative XDG_DATA_HOME is no base directory.
      {"--home, relative XDG_DATA_HOME",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/h"}},
       true,
       "/h/.local/share/travo",
       "--home"},
      {"--home without HOME", {{"HOME", "relative"}}, true, "", "--home, but neither"},
  };
  for (const Case& c : cases) {
    // Answers as getenv does: null for a variable that is not there, a pointer to an empty text
    // for one that is set but empty. The third case depends on the difference.
    const auto lookUp = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    const DriveFolders drives = ChooseDriveFolders(c.home, lookUp, "/work");
    // Index 2 is drive C, counting from A at 0.
    EXPECT_EQ(drives.folders[2], c.driveC) << c.name;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(drives.sources[2].rfind(c.sourceC, 0), 0u) << c.name << ": " << drives.sources[2];
  }
}

TEST(DriveFoldersTest, EveryDriveIsDescribedWithItsFolderOrAsNotReady) {
  const std::map<std::string, std::string> environment = {{"TRAVO_DRIVE_A", "/floppy"}};
  const auto lookUp = [&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
  const std::string text = DescribeDrives(ChooseDriveFolders(false, lookUp, "/work"));
  EXPECT_EQ(text,
            "  A:  /floppy  (TRAVO_DRIVE_A)\n"
            "  B:  not ready  (not set: TRAVO_DRIVE_B)\n"
            "  C:  /work  (the working directory)\n"
            "  D:  not ready  (not set: TRAVO_DRIVE_D)\n"
            "  E:  not ready  (not set: TRAVO_DRIVE_E)\n"
            "  F:  not ready  (not set: TRAVO_DRIVE_F)\n");
}

}  // namespace
}  // namespace travo
