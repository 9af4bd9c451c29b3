// The build as a packager drives it: the flags from the environment, the
// install folders and the paths the program is built with, each switch named
// in the README. Configured only, into a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testing::RunShellCommand;

const fs::path kSourceFolder = TRAVO_SOURCE_DIR;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class ConfiguredBuildTest : public ::testing::Test {
 protected:
  // Configures the source into build/ with `environment` before cmake and
  // `switches` after it; false (with the log) when cmake fails.
  ::testing::AssertionResult Configure(const std::string& environment, const std::string& switches) {
    const auto [log, status] =
        RunShellCommand("env " + environment + " cmake -S " + kSourceFolder.string() + " -B " +
                        Build().string() + " -DTRAVO_TESTS=OFF -DTRAVO_BENCH=OFF " + switches + " 2>&1");
    if (status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << log;
  }
  fs::path Build() const { return scratch_.Path() / "build"; }
  std::string Compile(const char* target) const {
    return Contents(Build() / "CMakeFiles" / (std::string(target) + ".dir") / "flags.make");
  }
  std::string Link(const char* target) const {
    return Contents(Build() / "CMakeFiles" / (std::string(target) + ".dir") / "link.txt");
  }

  ScratchFolder scratch_{"travo-configure"};
};

TEST_F(ConfiguredBuildTest, TheEnvironmentsFlagsReachTheProgramAndItsModule) {
  ASSERT_TRUE(Configure(
      "CPPFLAGS=-DTRAVO_FROM_CPPFLAGS CXXFLAGS=-DTRAVO_FROM_CXXFLAGS LDFLAGS=-Wl,-z,noexecstack", ""));
  for (const char* target : {"travo", "travo_sdl_module", "travo_platform", "travo_sdl"}) {
    EXPECT_NE(Compile(target).find("-DTRAVO_FROM_CPPFLAGS"), std::string::npos) << target;
    EXPECT_NE(Compile(target).find("-DTRAVO_FROM_CXXFLAGS"), std::string::npos) << target;
  }
  for (const char* target : {"travo", "travo_sdl_module"}) {
    EXPECT_NE(Link(target).find("-Wl,-z,noexecstack"), std::string::npos) << target;
  }
  // Configured again, as a packager's second run does: CPPFLAGS once.
  ASSERT_TRUE(Configure("CPPFLAGS=-DTRAVO_FROM_CPPFLAGS", ""));
  const std::string flags = Compile("travo");
  const std::size_t first = flags.find("-DTRAVO_FROM_CPPFLAGS");
  EXPECT_EQ(flags.find("-DTRAVO_FROM_CPPFLAGS", first + 1), std::string::npos) << flags;
}

TEST_F(ConfiguredBuildTest, InstallFoldersAndThePathsTheProgramUsesFollowTheSwitches) {
  ASSERT_TRUE(Configure("",
                        "-DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_LIBDIR=lib64 -DCMAKE_INSTALL_MANDIR=man"
                        " -DCMAKE_INSTALL_DATADIR=data -DTRAVO_SAMPLES_DIR=data/games/travo"
                        " -DTRAVO_VGA_FONT=/opt/fonts/vga.psf -DTRAVO_UNIFONT=/opt/fonts/unifont.hex"));
  const std::string flags = Compile("travo");
  // Seen from the program's own folder, so that the prefix can move.
  for (const char* definition :
       {R"(TRAVO_MODULE_FOLDER=\"../lib64/travo\")", R"(TRAVO_SAMPLES_FOLDER=\"../data/games/travo\")",
        R"(TRAVO_VGA_FONT=\"/opt/fonts/vga.psf\")", R"(TRAVO_UNIFONT=\"/opt/fonts/unifont.hex\")"}) {
    EXPECT_NE(flags.find(definition), std::string::npos) << definition << " in\n" << flags;
  }
  const std::string install = Contents(Build() / "cmake_install.cmake");
  for (const char* destination :
       {"${CMAKE_INSTALL_PREFIX}/games\"", "${CMAKE_INSTALL_PREFIX}/lib64/travo\"",
        "${CMAKE_INSTALL_PREFIX}/man/man1\"", "${CMAKE_INSTALL_PREFIX}/data/games/travo\"",
        "${CMAKE_INSTALL_PREFIX}/data/applications\"", "${CMAKE_INSTALL_PREFIX}/data/metainfo\""}) {
    EXPECT_NE(install.find("DESTINATION \"" + std::string(destination)), std::string::npos) << destination;
  }
  // A packager's absolute folder is used as it is.
  ASSERT_TRUE(Configure("", "-DTRAVO_MODULE_DIR=/usr/lib64/travo"));
  EXPECT_NE(Compile("travo").find(R"(TRAVO_MODULE_FOLDER=\"/usr/lib64/travo\")"), std::string::npos);
}

TEST(BuildSwitchesTest, TheReadmeNamesEverySwitchOfTheBuild) {
  const std::string cmake = Contents(kSourceFolder / "CMakeLists.txt");
  const std::string readme = Contents(kSourceFolder / "README.md");
  // option(TRAVO_...) and set(TRAVO_... CACHE ...), but what the build keeps for itself.
  std::set<std::string> switches;
  std::istringstream lines(cmake);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const bool option = line.compare(start, 12, "option(TRAVO") == 0;
    const bool cached = line.compare(start, 9, "set(TRAVO") == 0 &&
                        line.find(" CACHE ") != std::string::npos &&
                        line.find("INTERNAL") == std::string::npos;
    if (!option && !cached) continue;
    const std::size_t name = line.find('(', start) + 1;
    switches.insert(line.substr(name, line.find_first_of(" )", name) - name));
  }
  for (const char* expected : {"TRAVO_TESTS", "TRAVO_WERROR", "TRAVO_MODULE_DIR", "TRAVO_VGA_FONT"}) {
    EXPECT_EQ(switches.count(expected), 1u) << expected;
  }
  for (const std::string& name : switches) {
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " is not in README.md";
  }
}

}  // namespace
}  // namespace travo
