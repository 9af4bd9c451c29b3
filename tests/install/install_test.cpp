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

const char* const kSamples[] = {"FRENCH.ALT",   "FRENCH.LST", "GREEK.LST",   "RUSSIAN.LST",
                                "SPELLING.LST", "STATES.LST", "UKRAINIA.LST"};

// What the prefix holds, and (with the manual page gzip'd) the package.
const std::set<std::string> kInstalledFiles = {
    "bin/travo",
    "lib/travo/travo-sdl.so",
    "share/applications/example.c_seed_2d044a9c.travo.desktop",
    "share/doc/travo/copyright",
    "share/icons/hicolor/48x48/apps/travo.png",
    "share/icons/hicolor/scalable/apps/travo.svg",
    "share/man/man1/travo.1",
    "share/metainfo/example.c_seed_2d044a9c.travo.metainfo.xml",
    "share/travo-samples/FRENCH.ALT",
    "share/travo-samples/FRENCH.LST",
    "share/travo-samples/GREEK.LST",
    "share/travo-samples/RUSSIAN.LST",
    "share/travo-samples/SPELLING.LST",
    "share/travo-samples/STATES.LST",
    "share/travo-samples/UKRAINIA.LST",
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
  for (const char* sample : kSamples) {
    EXPECT_EQ(Contents(Prefix() / "share/travo-samples" / sample),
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
  // The first line for scripts; then the licence and the fonts' credit.
  EXPECT_EQ(version.rfind("travo 1.0.0\n", 0), 0u) << version;
  for (const char* credit : {"GPL-3.0-or-later", "GNU Unifont (GPL-2.0-or-later)", "Uni2-VGA16"}) {
    EXPECT_NE(version.find(credit), std::string::npos) << credit << " in\n" << version;
  }
}

// A notify-send that writes what it was given into `notice` (a line each).
void FakeNotifier(const fs::path& folder, const fs::path& notice) {
  fs::create_directories(folder);
  std::ofstream(folder / "notify-send") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << notice.string() << "'\n";
  fs::permissions(folder / "notify-send", fs::perms::owner_all);
}

TEST_F(InstalledProgramTest, TheWindowFindsItsModuleOrSaysHowToGetItInOneLine) {
  const ScratchFolder scratch("travo-lone");
  const fs::path notice = scratch.Path() / "notice";
  FakeNotifier(scratch.Path() / "notifier", notice);
  const std::string noDisplay =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PATH=" + (scratch.Path() / "notifier").string() +
      ":$PATH ";
  // Without a display the module itself says so: it was found and loaded.
  const auto [found, foundStatus] = RunShellCommand(noDisplay + Program() + " --window 2>&1 </dev/null");
  EXPECT_EQ(foundStatus, 2);
  EXPECT_NE(found.find("display"), std::string::npos) << found;
  EXPECT_EQ(found.find("travo-sdl.so"), std::string::npos) << found;

  // The program without its module beside it or in its lib/travo: not the
  // package's program, so it names the build step, not a package.
  const fs::path lone = scratch.Path() / "bin";
  fs::create_directories(lone);
  fs::copy_file(Program(), lone / "travo");
  const auto [missing, missingStatus] =
      RunShellCommand(noDisplay + (lone / "travo").string() + " --window 2>&1 </dev/null");
  EXPECT_EQ(missingStatus, 2);
  EXPECT_EQ(missing.rfind("travo: the window needs travo-sdl.so", 0), 0u) << missing;
  EXPECT_NE(missing.find("cmake --build"), std::string::npos) << missing;
  EXPECT_EQ(missing.find("Debian package"), std::string::npos) << missing;
  EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;
}

TEST_F(InstalledProgramTest, AWindowFromTheDesktopThatCannotOpenSaysSoInANotification) {
  const ScratchFolder scratch("travo-desktop");
  const fs::path notice = scratch.Path() / "notice";
  FakeNotifier(scratch.Path() / "notifier", notice);
  const fs::path lone = scratch.Path() / "bin";
  fs::create_directories(lone);
  fs::copy_file(Program(), lone / "travo");
  const std::string user = "HOME=" + scratch.Path().string() +
                           " XDG_DATA_HOME= PATH=" + (scratch.Path() / "notifier").string() + ":$PATH ";
  const std::string path = "DISPLAY=:79 " + user;
  // As the desktop starts it: no terminal on standard input or error.
  const auto [said, status] =
      RunShellCommand(path + (lone / "travo").string() + " --window --home </dev/null 2>" +
                      (scratch.Path() / "stderr").string());
  EXPECT_EQ(status, 2);
  const std::string shown = Contents(notice);
  EXPECT_NE(shown.find("\ntravo\nthe window needs travo-sdl.so"), std::string::npos) << shown;
  EXPECT_NE(Contents(scratch.Path() / "stderr").find("the window needs travo-sdl.so"), std::string::npos);

  // With no display named there is no desktop to show it on.
  fs::remove(notice);
  EXPECT_EQ(RunShellCommand("env -u WAYLAND_DISPLAY -u DISPLAY " + user + (lone / "travo").string() +
                            " --window --home </dev/null 2>/dev/null")
                .second,
            2);
  EXPECT_FALSE(fs::exists(notice));

  // From a terminal, standard error is where it is seen: no notification.
  PtyTerminal::Options options;
  options.environment = {{"DISPLAY", ":79"},
                         {"PATH", (scratch.Path() / "notifier").string() + ":" + std::getenv("PATH")}};
  options.arguments = {"--window"};
  PtyTerminal terminal((lone / "travo").string(), options);
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(2)) << terminal.ScreenText();
  EXPECT_FALSE(fs::exists(notice));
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
  for (const char* sample : kSamples) {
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

// Starts `program`, opens the list picker, which must show `list`, and quits.
void PickAndQuit(const std::string& program, const PtyTerminal::Options& options, const std::string& list) {
  PtyTerminal terminal(program, options);
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "B - Begin Drill"); }, 15))
      << terminal.ScreenText();
  terminal.Send("L");
  EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, list); }, 10)) << terminal.ScreenText();
  terminal.Send("\x1b");
  terminal.Pump(0.3);
  terminal.Send("QY");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
}

// The README's first install, into ~/.local: the installed samples and the
// user's own folder then both live in ~/.local/share.
TEST(LocalPrefixTest, ANewUsersFirstStartFindsTheSampleLists) {
  const ScratchFolder scratch("travo-user");
  const fs::path home = scratch.Path();
  const fs::path prefix = home / ".local";
  const auto [log, status] =
      RunShellCommand("cmake --install " + kBuildFolder.string() + " --prefix " + prefix.string() + " 2>&1");
  ASSERT_EQ(status, 0) << log;
  const fs::path mine = prefix / "share" / "travo";
  struct Case {
    const char* what;
    std::string dataHome;
    bool earlierInstall;  // left share/travo/samples/ where the user's folder goes
  };
  const Case cases[] = {
      {"XDG_DATA_HOME not set", "", false},
      {"XDG_DATA_HOME at its default", (prefix / "share").string(), false},
      {"an earlier install's samples folder", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(mine);
    if (c.earlierInstall) {
      fs::create_directories(mine / "samples");
      fs::copy_file(kSourceFolder / "samples" / "GREEK.LST", mine / "samples" / "GREEK.LST");
    }
    PtyTerminal::Options options;
    options.environment = {{"TRAVO_SOUND", "off"}, {"HOME", home.string()}, {"XDG_DATA_HOME", c.dataHome}};
    options.arguments = {"--home"};
    PickAndQuit((prefix / "bin" / "travo").string(), options, "STATES");
    for (const char* sample : kSamples) {
      EXPECT_EQ(Contents(mine / sample), Contents(kSourceFolder / "samples" / sample)) << sample;
    }
    // The user's folder and the installed samples lie apart.
    const std::string installed = fs::canonical(prefix / "share" / "travo-samples").string() + "/";
    const std::string users = fs::canonical(mine).string() + "/";
    EXPECT_NE(installed.rfind(users, 0), 0u) << installed;
    EXPECT_NE(users.rfind(installed, 0), 0u) << users;
  }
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

// The statuses a text gives: the numbers that open its sentences in --help's
// "Exit status:" paragraph, ".B N" after ".TP" in the manual's EXIT STATUS.
std::set<std::string> HelpStatuses(const std::string& help) {
  const std::size_t start = help.find("Exit status:");
  const std::string paragraph = help.substr(start, help.find("\n\n", start) - start);
  std::set<std::string> statuses;
  for (std::size_t at = paragraph.find(':'); at != std::string::npos; at = paragraph.find(';', at + 1)) {
    std::size_t digit = paragraph.find_first_not_of(" \n", at + 1);
    std::size_t end = paragraph.find_first_not_of("0123456789", digit);
    if (end > digit) statuses.insert(paragraph.substr(digit, end - digit));
  }
  return statuses;
}

std::set<std::string> ManualStatuses(const std::string& page) {
  const std::size_t start = page.find(".SH EXIT STATUS");
  const std::string section = page.substr(start, page.find("\n.SH", start + 1) - start);
  std::set<std::string> statuses;
  for (char first = '0'; first <= '9'; ++first) statuses.merge(ManualNames(section, first));
  return statuses;
}

TEST_F(InstalledProgramTest, HelpAndTheManualPageGiveTheSameExitStatuses) {
  const auto [help, status] = RunShellCommand(Program() + " --help");
  ASSERT_EQ(status, 0);
  const std::string page = Contents(Prefix() / "share/man/man1/travo.1");
  const std::set<std::string> fromHelp = HelpStatuses(help);
  EXPECT_TRUE(fromHelp.count("0") && fromHelp.count("2")) << help;
  EXPECT_EQ(fromHelp, ManualStatuses(page));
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

  const std::string entry = (Prefix() / "share/applications/example.c_seed_2d044a9c.travo.desktop").string();
  const auto [valid, validStatus] = RunShellCommand("desktop-file-validate " + entry + " 2>&1");
  EXPECT_EQ(validStatus, 0) << valid;
  EXPECT_EQ(valid, "");
  const std::string text = Contents(entry);
  EXPECT_NE(text.find("\nExec=travo --window --home\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=travo\n"), std::string::npos) << text;
}

// What software centres read: valid, naming the desktop entry by its own
// name, with screenshots that are in the project's docs folder.
TEST_F(InstalledProgramTest, TheAppStreamMetadataValidatesAndNamesTheDesktopEntry) {
  NeedTool("appstreamcli", "appstream");
  const std::string id = "example.c_seed_2d044a9c.travo";
  const fs::path metainfo = Prefix() / "share/metainfo" / (id + ".metainfo.xml");
  const auto [valid, status] =
      RunShellCommand("appstreamcli validate --no-net " + metainfo.string() + " 2>&1");
  EXPECT_EQ(status, 0) << valid;
  const std::string text = Contents(metainfo);
  EXPECT_NE(text.find("<id>" + id + "</id>"), std::string::npos);
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
  EXPECT_TRUE(fs::exists(Prefix() / "share/applications" / (id + ".desktop")));
  EXPECT_NE(text.find("<content_rating"), std::string::npos);
  EXPECT_NE(text.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
  int screenshots = 0;
  const std::string docs = "/docs/";
  for (std::size_t at = text.find("<image"); at != std::string::npos; at = text.find("<image", at + 1)) {
    const std::size_t start = text.find('>', at) + 1;
    const std::string url = text.substr(start, text.find("</image>", at) - start);
    const std::size_t inDocs = url.find(docs);
    ASSERT_NE(inDocs, std::string::npos) << url;
    EXPECT_TRUE(fs::is_regular_file(kSourceFolder / "docs" / url.substr(inDocs + docs.size()))) << url;
    ++screenshots;
  }
  EXPECT_GT(screenshots, 0);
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
  std::set<std::string> expected = {"usr/share/doc/travo/changelog.gz"};
  for (const std::string& file : kInstalledFiles) {
    expected.insert("usr/" + (file == "share/man/man1/travo.1" ? file + ".gz" : file));
  }
  EXPECT_EQ(files, expected) << listing;
}

// Lintian's view of the package: no error and no warning, hardening included.
TEST_F(DebianPackageTest, LintianFindsNoErrorAndNoWarning) {
  if (RunShellCommand("command -v lintian").second != 0) GTEST_SKIP() << "lintian is not installed";
  const auto [report, status] = RunShellCommand("lintian --no-tag-display-limit " + package_ + " 2>&1");
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
  }
  EXPECT_EQ(status, 0) << report;
}

// A setting of the build under test, as its CMakeCache.txt has it.
std::string CacheValue(const std::string& name) {
  std::istringstream lines(Contents(kBuildFolder / "CMakeCache.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + ":", 0) == 0) return line.substr(line.find('=') + 1);
  }
  return "";
}

// What dpkg-buildflags asks for, seen in the installed binaries themselves.
TEST_F(InstalledProgramTest, TheProgramAndItsModuleAreHardened) {
  // The sanitizers' and the fuzzers' builds go without.
  if (CacheValue("TRAVO_HARDEN") != "ON" || CacheValue("TRAVO_SANITIZE") == "ON" ||
      CacheValue("TRAVO_FUZZ") == "ON")
    GTEST_SKIP() << "this build is not hardened (TRAVO_HARDEN, TRAVO_SANITIZE)";
  for (const char* binary : {"bin/travo", "lib/travo/travo-sdl.so"}) {
    SCOPED_TRACE(binary);
    const std::string path = (Prefix() / binary).string();
    const std::string dynamic = RunShellCommand("readelf -d " + path).first;
    EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << dynamic;
    EXPECT_NE(RunShellCommand("readelf -lW " + path).first.find("GNU_RELRO"), std::string::npos);
    const std::string symbols = RunShellCommand("nm -D " + path).first;
    EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos);
  }
  // The module calls nothing that fortifying guards; the program does,
  // where the optimiser runs.
  if (CacheValue("CMAKE_BUILD_TYPE") != "Debug") {
    EXPECT_NE(RunShellCommand("nm -D " + Program()).first.find("_chk@"), std::string::npos)
        << "no fortified call";
  }
  EXPECT_NE(RunShellCommand("readelf -h " + Program()).first.find("DYN"), std::string::npos) << "not PIE";
}

// The names in a Depends or Recommends field, alternatives included.
std::set<std::string> PackageNames(const std::string& field) {
  std::set<std::string> names;
  std::string name;
  bool inName = true;
  for (const char c : field + ",") {
    if (c == ',' || c == '|') {
      if (!name.empty()) names.insert(name);
      name.clear();
      inName = true;
    } else if (c == ' ' || c == '(' || c == '\n') {
      inName = inName && name.empty();
    } else if (inName) {
      name += c;
    }
  }
  return names;
}

TEST_F(DebianPackageTest, TheTerminalProgramNeedsOnlyItsLibrariesAndTheWindowsPartsAreRecommended) {
  EXPECT_EQ(Field("Package"), "travo\n");
  const std::set<std::string> depends = PackageNames(Field("Depends"));
  const std::set<std::string> recommends = PackageNames(Field("Recommends"));
  for (const char* needed : {"libc6", "libncursesw6"}) EXPECT_EQ(depends.count(needed), 1u) << needed;
  // What only the window uses would pull X, SDL and keyboard-configuration's
  // questions into a minimal system.
  for (const char* window : {"libsdl2-2.0-0", "libx11-6", "console-setup-linux", "unifont"}) {
    EXPECT_EQ(depends.count(window), 0u) << window << " in Depends";
    EXPECT_EQ(recommends.count(window), 1u) << window << " not in Recommends";
  }
  // travo import loads the decks' libraries when a file needs one.
  for (const char* deck : {"libzip4", "libsqlite3-0", "libzstd1", "libexpat1"}) {
    EXPECT_EQ(depends.count(deck), 0u) << deck << " in Depends";
    EXPECT_EQ(recommends.count(deck), 1u) << deck << " not in Recommends";
  }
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
  EXPECT_EQ(version.rfind("travo 1.0.0\n", 0), 0u) << version;
  EXPECT_NE(files.find("/usr/lib/travo/travo-sdl.so"), std::string::npos) << files;
  EXPECT_EQ(removeStatus, 0) << removed;
  for (const char* path :
       {"/usr/bin/travo", "/usr/lib/travo", "/usr/share/travo-samples", "/usr/share/doc/travo"}) {
    EXPECT_FALSE(fs::exists(path)) << path;
  }
}

}  // namespace
}  // namespace travo
