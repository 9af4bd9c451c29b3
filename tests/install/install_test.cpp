// The program as a user gets it: installed into a prefix that is then moved,
// run from a folder of its own, and as the Debian package the same rules make.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "support/pty_terminal.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testing::RunShellCommand;

const fs::path kBuildFolder = fs::path(TRAVO_EXECUTABLE).parent_path();
const fs::path kSourceFolder = TRAVO_SOURCE_DIR;

// What the prefix holds, and (with the manual page gzip'd) the package.
const std::set<std::string> kInstalledFiles = {
    "bin/travo",
    "lib/travo/travo-sdl.so",
    "share/applications/travo.desktop",
    "share/doc/travo/copyright",
    "share/icons/hicolor/48x48/apps/travo.png",
    "share/icons/hicolor/scalable/apps/travo.svg",
    "share/man/man1/travo.1",
    "share/travo/samples/FRENCH.ALT",
    "share/travo/samples/FRENCH.LST",
    "share/travo/samples/GREEK.LST",
    "share/travo/samples/RUSSIAN.LST",
    "share/travo/samples/SPELLING.LST",
    "share/travo/samples/STATES.LST",
    "share/travo/samples/UKRAINIA.LST",
};

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void NeedTool(const char* tool, const char* package) {
  const auto [path, status] = RunShellCommand(std::string("command -v ") + tool);
  ASSERT_EQ(status, 0) << tool << " is missing: scripts/deps.sh installs it (Debian " << package << ")";
}

bool Shows(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (terminal.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

class InstalledProgramTest : public ::testing::Test {
 protected:
  // Installed once per process, into a prefix that is then renamed: nothing
  // may point back at the build folder or at the prefix it was installed to.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchFolder>("travo-install");
    root_ = scratch_->Path();
    const auto [log, status] = RunShellCommand("cmake --install " + kBuildFolder.string() + " --prefix " +
                                               (root_ / "staged").string() + " 2>&1");
    installLog_ = log;
    installed_ = status == 0;
    fs::rename(root_ / "staged", root_ / "moved");
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

  static fs::path Prefix() { return root_ / "moved"; }
  static std::string Program() { return (Prefix() / "bin" / "travo").string(); }

  static std::unique_ptr<ScratchFolder> scratch_;
  static fs::path root_;
  static std::string installLog_;
  static bool installed_;
};

std::unique_ptr<ScratchFolder> InstalledProgramTest::scratch_;
fs::path InstalledProgramTest::root_;
std::string InstalledProgramTest::installLog_;
bool InstalledProgramTest::installed_ = false;

TEST_F(InstalledProgramTest, PrefixHoldsExactlyTheProgramsFiles) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(Prefix())) {
    if (!entry.is_directory()) found.insert(fs::relative(entry.path(), Prefix()).string());
  }
  EXPECT_EQ(found, kInstalledFiles);
  for (const char* sample : {"FRENCH.ALT", "FRENCH.LST", "GREEK.LST", "RUSSIAN.LST", "SPELLING.LST",
                             "STATES.LST", "UKRAINIA.LST"}) {
    EXPECT_EQ(Contents(Prefix() / "share/travo/samples" / sample),
              Contents(kSourceFolder / "samples" / sample))
        << sample;
  }
  // No search path into the build tree or anywhere else.
  for (const char* binary : {"bin/travo", "lib/travo/travo-sdl.so"}) {
    const auto [dynamic, status] = RunShellCommand("readelf -d " + (Prefix() / binary).string());
    EXPECT_EQ(status, 0) << binary;
    EXPECT_EQ(dynamic.find("PATH"), std::string::npos) << binary << "\n" << dynamic;
  }
  const auto modulePermissions = fs::status(Prefix() / "lib/travo/travo-sdl.so").permissions();
  EXPECT_EQ(modulePermissions & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstalledProgramTest, RunFromAnotherFolderItReachesTheMainMenu) {
  const ScratchFolder scratch("travo-elsewhere");
  const fs::path& folder = scratch.Path();
  std::ofstream(folder / "HERE.LST", std::ios::binary) << "here\x01";
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  {
    PtyTerminal::Options options;
    options.environment = {{"TRAVO_SOUND", "off"}, {"TRAVO_DRIVE_C", ""}};
    PtyTerminal terminal(Program(), options);
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "B - Begin Drill"); }, 15))
        << terminal.ScreenText();
    // Drive C: is the folder it was started in.
    terminal.Send("L");
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "HERE"); }, 10)) << terminal.ScreenText();
    terminal.Send("\x1b");
    terminal.Pump(0.3);
    terminal.Send("QY");
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
  }
  fs::current_path(before);
  const auto [version, status] = RunShellCommand("cd " + folder.string() + " && " + Program() + " --version");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version, "travo 1.0.0\n");
}

TEST_F(InstalledProgramTest, TheWindowFindsItsModuleOrNamesThePackageInOneLine) {
  // Without a display the module itself says so: it was found and loaded.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  const auto [found, foundStatus] = RunShellCommand(noDisplay + Program() + " --window 2>&1 </dev/null");
  EXPECT_EQ(foundStatus, 2);
  EXPECT_NE(found.find("display"), std::string::npos) << found;
  EXPECT_EQ(found.find("travo-sdl.so"), std::string::npos) << found;

  // The program without its module beside it or in its lib/travo.
  const ScratchFolder scratch("travo-lone");
  const fs::path lone = scratch.Path() / "bin";
  fs::create_directories(lone);
  fs::copy_file(Program(), lone / "travo");
  const auto [missing, missingStatus] =
      RunShellCommand(noDisplay + (lone / "travo").string() + " --window 2>&1 </dev/null");
  EXPECT_EQ(missingStatus, 2);
  EXPECT_EQ(missing.rfind("travo: the window needs travo-sdl.so", 0), 0u) << missing;
  EXPECT_NE(missing.find("Debian package travo"), std::string::npos) << missing;
  EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;
}

TEST_F(InstalledProgramTest, HomeStartSeedsTheUsersFolderOnceAndKeepsTheirFiles) {
  const ScratchFolder scratch("travo-xdg");
  const fs::path& data = scratch.Path();
  const fs::path home = data / "travo";
  PtyTerminal::Options options;
  options.environment = {{"TRAVO_SOUND", "off"}, {"XDG_DATA_HOME", data.string()}};
  options.arguments = {"--home"};
  const auto runToMenuAndQuit = [&] {
    PtyTerminal terminal(Program(), options);
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "B - Begin Drill"); }, 15))
        << terminal.ScreenText();
    // The samples are on drive C:, the list picker's drive.
    terminal.Send("L");
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "STATES"); }, 10)) << terminal.ScreenText();
    terminal.Send("\x1b");
    terminal.Pump(0.3);
    terminal.Send("QY");
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
  };
  runToMenuAndQuit();
  for (const char* sample : {"FRENCH.ALT", "FRENCH.LST", "GREEK.LST", "RUSSIAN.LST", "SPELLING.LST",
                             "STATES.LST", "UKRAINIA.LST"}) {
    EXPECT_EQ(Contents(home / sample), Contents(kSourceFolder / "samples" / sample)) << sample;
  }
  std::ofstream(home / "FRENCH.LST", std::ios::binary) << "mine\x01";
  fs::remove(home / "SPELLING.LST");
  runToMenuAndQuit();
  EXPECT_EQ(Contents(home / "FRENCH.LST"), "mine\x01");
  EXPECT_FALSE(fs::exists(home / "SPELLING.LST"));

  const auto [help, status] =
      RunShellCommand("XDG_DATA_HOME=" + data.string() + " " + Program() + " --home --help");
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("  C:  " + home.string() + "  (--home"), std::string::npos) << help;
}

// The options and variables a text lists: "  --name" or "  /X" at the start
// of a line of --help, ".B name" after ".TP" in the manual page.
std::set<std::string> HelpNames(const std::string& help, char first) {
  std::set<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] != first) continue;
    std::string name = line.substr(2, line.find_first_of(" =[", 3) - 2);
    if (name.find("...") == std::string::npos) names.insert(name);
  }
  return names;
}

std::set<std::string> ManualNames(const std::string& page, char first) {
  std::set<std::string> names;
  std::istringstream lines(page);
  bool tagLine = false;
  for (std::string line; std::getline(lines, line);) {
    if (tagLine && line.rfind(".B", 0) == 0) {
      std::string name = line.substr(line.find(' ') + 1);
      for (std::size_t at; (at = name.find("\\-")) != std::string::npos;) name.erase(at, 1);
      name = name.substr(0, name.find_first_of(" [\""));
      if (!name.empty() && name[0] == first) names.insert(name);
    }
    tagLine = line == ".TP";
  }
  return names;
}

TEST_F(InstalledProgramTest, HelpAndTheManualPageListTheSameOptionsAndVariables) {
  const auto [help, status] = RunShellCommand(Program() + " --help");
  ASSERT_EQ(status, 0);
  const std::string page = Contents(Prefix() / "share/man/man1/travo.1");
  for (const char first : {'-', '/', 'T', 'X'}) {
    const std::set<std::string> fromHelp = HelpNames(help, first);
    EXPECT_FALSE(fromHelp.empty()) << first;
    EXPECT_EQ(fromHelp, ManualNames(page, first)) << "names beginning with " << first;
  }
}

TEST_F(InstalledProgramTest, ManualPageAndDesktopEntryPassTheirCheckers) {
  NeedTool("mandoc", "mandoc");
  NeedTool("desktop-file-validate", "desktop-file-utils");
  const std::string page = (Prefix() / "share/man/man1/travo.1").string();
  const auto [lint, lintStatus] = RunShellCommand("mandoc -T lint -W warning " + page + " 2>&1");
  EXPECT_EQ(lintStatus, 0) << lint;
  EXPECT_EQ(lint, "");
  const auto [groff, groffStatus] = RunShellCommand("man --warnings -l " + page + " 2>&1 >/dev/null");
  EXPECT_EQ(groffStatus, 0) << groff;
  EXPECT_EQ(groff, "");

  const std::string entry = (Prefix() / "share/applications/travo.desktop").string();
  const auto [valid, validStatus] = RunShellCommand("desktop-file-validate " + entry + " 2>&1");
  EXPECT_EQ(validStatus, 0) << valid;
  EXPECT_EQ(valid, "");
  const std::string text = Contents(entry);
  EXPECT_NE(text.find("\nExec=travo --window --home\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=travo\n"), std::string::npos) << text;
}

// The package from `cpack -G DEB`, built into a folder of the test's own.
class DebianPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NeedTool("dpkg-deb", "dpkg");
    NeedTool("dpkg-shlibdeps", "dpkg-dev");
    const auto [log, status] =
        RunShellCommand("cpack -G DEB --config " + (kBuildFolder / "CPackConfig.cmake").string() + " -B " +
                        folder_.string() + " 2>&1");
    ASSERT_EQ(status, 0) << log;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().extension() == ".deb") package_ = entry.path().string();
    }
    ASSERT_FALSE(package_.empty()) << log;
  }

  std::string Field(const std::string& name) const {
    return RunShellCommand("dpkg-deb -f " + package_ + " " + name).first;
  }

  ScratchFolder scratch_{"travo-deb"};
  const fs::path& folder_ = scratch_.Path();
  std::string package_;
};

TEST_F(DebianPackageTest, HoldsTheInstalledFilesUnderUsrWithTheManualPageGzipped) {
  const auto [listing, status] = RunShellCommand("dpkg-deb -c " + package_);
  ASSERT_EQ(status, 0);
  std::set<std::string> files;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == 'd') continue;
    files.insert(line.substr(line.find("./") + 2));
  }
  std::set<std::string> expected;
  for (const std::string& file : kInstalledFiles) {
    expected.insert("usr/" + (file == "share/man/man1/travo.1" ? file + ".gz" : file));
  }
  EXPECT_EQ(files, expected) << listing;
}

TEST_F(DebianPackageTest, NeedsTheTerminalLibrariesAndFontsAndRecommendsSdl) {
  EXPECT_EQ(Field("Package"), "travo\n");
  const std::string depends = Field("Depends");
  const std::string recommends = Field("Recommends");
  for (const char* needed : {"libncursesw6", "libc6", "console-setup-linux", "unifont"}) {
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;
  }
  EXPECT_EQ(depends.find("libsdl2"), std::string::npos) << depends;
  EXPECT_NE(recommends.find("libsdl2-2.0-0"), std::string::npos) << recommends;
  EXPECT_NE(Field("Description").find("\n "), std::string::npos) << "a long description";
}

// Installed with apt as a user would and removed again; only as root, and
// only where it changes nothing else: travo not installed before, and every
// package it depends on already there.
TEST_F(DebianPackageTest, InstallsWithAptRunsAndRemovesCleanly) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  if (RunShellCommand("dpkg-query -W -f='${Status}' travo 2>/dev/null").first.find("installed") !=
      std::string::npos)
    GTEST_SKIP() << "travo is installed on this machine already";
  const std::string simulate =
      RunShellCommand("apt-get install -s --no-install-recommends " + package_ + " 2>&1").first;
  if (simulate.find("\nInst ") != std::string::npos && simulate.find("\nInst travo ") == std::string::npos)
    GTEST_SKIP() << "installing would add packages:\n" << simulate;
  const std::string apt = "DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq ";
  const auto [installed, installStatus] =
      RunShellCommand(apt + "install --no-install-recommends " + package_ + " 2>&1");
  ASSERT_EQ(installStatus, 0) << installed;
  const auto [version, versionStatus] = RunShellCommand("cd / && travo --version");
  const auto [files, filesStatus] = RunShellCommand("dpkg -L travo");
  const auto [removed, removeStatus] = RunShellCommand(apt + "purge travo 2>&1");
  EXPECT_EQ(versionStatus, 0);
  EXPECT_EQ(version, "travo 1.0.0\n");
  EXPECT_NE(files.find("/usr/lib/travo/travo-sdl.so"), std::string::npos) << files;
  EXPECT_EQ(removeStatus, 0) << removed;
  for (const char* path : {"/usr/bin/travo", "/usr/lib/travo", "/usr/share/travo", "/usr/share/doc/travo"}) {
    EXPECT_FALSE(fs::exists(path)) << path;
  }
}

}  // namespace
}  // namespace travo
