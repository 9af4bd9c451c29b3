#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// The converters run with pipes for standard input and output: no terminal.
class ExchangeEndToEndTest : public ::testing::Test {
 protected:
  // Runs the program in the folder; gives its standard output, keeps its
  // standard error in err_, and returns the exit status.
  int Run(const std::string& arguments, std::string& out) {
    const std::string command =
        "cd '" + folder_.string() + "' && '" TRAVO_EXECUTABLE "' " + arguments + " </dev/null 2>stderr.txt";
    int status = 0;
    std::tie(out, status) = testing::RunShellCommand(command);
    err_ = Read("stderr.txt");
    fs::remove(folder_ / "stderr.txt");
    return status;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  ScratchFolder scratch_{"travo-exchange-e2e"};
  const fs::path& folder_ = scratch_.Path();
  std::string err_;
};

TEST_F(ExchangeEndToEndTest, ABundledListGoesOutAndComesBackTheSame) {
  fs::copy_file(fs::path(TRAVO_SOURCE_DIR) / "samples" / "STATES.LST", folder_ / "STATES.LST");
  std::string out;
  ASSERT_EQ(Run("export STATES.LST", out), 0) << err_;
  EXPECT_EQ(out.rfind("#separator:tab\n#html:false\n", 0), 0u);
  EXPECT_EQ(err_, "");
  Write("states.tsv", out);

  ASSERT_EQ(Run("import states.tsv -o COPY.LST", out), 0) << err_;
  EXPECT_EQ(out.rfind("Wrote COPY.LST: ", 0), 0u) << out;
  EXPECT_EQ(Read("COPY.LST"), Read("STATES.LST"));

  ASSERT_EQ(Run("export COPY.LST --csv -o states.csv", out), 0) << err_;
  EXPECT_EQ(out.rfind("Wrote states.csv: ", 0), 0u) << out;
  ASSERT_EQ(Run("import states.csv --force -o COPY.LST", out), 0) << err_;
  EXPECT_EQ(Read("COPY.LST"), Read("STATES.LST"));
}

// The Russian sample goes out as Cyrillic and comes back the same under
// 866, whether the page is given before the command, after it or by
// TRAVO_CODEPAGE; a page the program does not know is a usage error.
TEST_F(ExchangeEndToEndTest, TheRussianListGoesOutAndComesBackUnderItsCodePage) {
  fs::copy_file(fs::path(TRAVO_SOURCE_DIR) / "samples" / "RUSSIAN.LST", folder_ / "RUSSIAN.LST");
  std::string out;
  ::unsetenv("TRAVO_CODEPAGE");
  struct Unset {
    ~Unset() { ::unsetenv("TRAVO_CODEPAGE"); }
  } unsetAtEnd;
  ASSERT_EQ(Run("--codepage 866 export RUSSIAN.LST -o ru.tsv", out), 0) << err_;
  const std::string text = Read("ru.tsv");
  EXPECT_NE(text.find("\xD0\xBA\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0\tcat\n"), std::string::npos)
      << text;  // кошка
  ASSERT_EQ(Run("import ru.tsv -o COPY.LST --codepage=866", out), 0) << err_;
  EXPECT_EQ(Read("COPY.LST"), Read("RUSSIAN.LST"));
  ::setenv("TRAVO_CODEPAGE", "866", 1);
  ASSERT_EQ(Run("import ru.tsv -o COPY2.LST", out), 0) << err_;
  EXPECT_EQ(Read("COPY2.LST"), Read("RUSSIAN.LST"));
  ::setenv("TRAVO_CODEPAGE", "1251", 1);
  EXPECT_EQ(Run("export RUSSIAN.LST", out), 2);
  EXPECT_NE(err_.find("866  Cyrillic: Russian, Bulgarian"), std::string::npos) << err_;
  ::unsetenv("TRAVO_CODEPAGE");
  EXPECT_EQ(Run("--codepage 1251 import ru.tsv", out), 2);
  EXPECT_NE(err_.find("737  Greek"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(folder_ / "RU.LST"));
}

TEST_F(ExchangeEndToEndTest, ExitStatusesSayWhatWentWrong) {
  Write("bad.csv", "ok,fine\n\xE6\x97\xA5,sun\n");
  std::string out;
  EXPECT_EQ(Run("import bad.csv", out), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err_.find("bad.csv:2: field 1 \"\xE6\x97\xA5\": "), std::string::npos) << err_;
  EXPECT_NE(err_.find("1 line fine; nothing written"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(folder_ / "BAD.LST"));

  EXPECT_EQ(Run("import bad.csv --skip", out), 0) << err_;
  EXPECT_EQ(Read("BAD.LST"), "ok\x01^fine\x01");

  EXPECT_EQ(Run("import bad.csv --frobnicate", out), 2);
  EXPECT_NE(err_.find("unknown option \"--frobnicate\"; see travo import --help"), std::string::npos) << err_;
  EXPECT_EQ(Run("export NOSUCH.LST", out), 2);
  EXPECT_NE(err_.find("NOSUCH.LST is not there"), std::string::npos) << err_;
  EXPECT_EQ(Run("import bad.csv --skip", out), 2);
  EXPECT_NE(err_.find("BAD.LST exists; --force replaces it"), std::string::npos) << err_;

  EXPECT_EQ(Run("import --help", out), 0);
  EXPECT_EQ(out.rfind("Usage: travo import FILE", 0), 0u) << out;
  EXPECT_EQ(Run("export --help", out), 0);
  EXPECT_EQ(out.rfind("Usage: travo export NAME.LST", 0), 0u) << out;
}

// SIGXFSZ is ignored for the whole program: past `ulimit -f` a write fails
// with a message instead of killing the converter with a temporary file left.
TEST_F(ExchangeEndToEndTest, AFileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
  std::string pairs;
  for (int i = 0; i < 2000; ++i) pairs += "word" + std::to_string(i) + "\talternate\n";
  Write("big.tsv", pairs);
  std::string out;
  const std::string command = "cd '" + folder_.string() +
                              "' && (ulimit -f 8; '" TRAVO_EXECUTABLE
                              "' import big.tsv -o BIG.LST) </dev/null 2>&1";
  int status = 0;
  std::tie(out, status) = testing::RunShellCommand(command);
  EXPECT_EQ(status, 2) << out;
  EXPECT_EQ(out, "travo import: cannot write BIG.LST: input/output error\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"big.tsv"});
}

// An ordinary user (the tests may run as root, who searches every folder).
TEST_F(ExchangeEndToEndTest, AFolderThatCannotBeSearchedIsOneLineAndStatusTwo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user with setpriv";
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "setpriv is not installed";
  Write("L.LST", "chat\x01^cat\x01");
  fs::create_directory(folder_ / "locked");
  fs::permissions(folder_, fs::perms::all);
  fs::permissions(folder_ / "L.LST", fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
  fs::permissions(folder_ / "locked", fs::perms::owner_all);
  const std::string as = "setpriv --reuid=65534 --regid=65534 --clear-groups '" TRAVO_EXECUTABLE "'";
  for (const char* arguments : {" export L.LST -o locked/out.txt", " import L.LST -o locked/X.LST"}) {
    const std::string command = "cd '" + folder_.string() + "' && " + as + arguments + " </dev/null 2>&1";
    const auto [out, status] = testing::RunShellCommand(command);
    EXPECT_EQ(status, 2) << arguments << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("permission denied"), std::string::npos) << out;
  }
}

TEST_F(ExchangeEndToEndTest, ABundledListGoesOutAsKvtmlAndForEachPeerAndComesBack) {
  fs::copy_file(fs::path(TRAVO_SOURCE_DIR) / "samples" / "STATES.LST", folder_ / "STATES.LST");
  std::string out;
  ASSERT_EQ(Run("export STATES.LST -o states.kvtml", out), 0) << err_;
  EXPECT_EQ(out.rfind("Wrote states.kvtml: ", 0), 0u) << out;
  ASSERT_EQ(Run("import states.kvtml -o COPY.LST", out), 0) << err_;
  EXPECT_EQ(Read("COPY.LST"), Read("STATES.LST"));
  // A state and its capital are one card for each peer, and come back whole.
  for (const char* peer : {"kwordquiz", "anki", "mnemosyne", "quizlet"}) {
    ASSERT_EQ(Run(std::string("export STATES.LST --for ") + peer + " -o for.txt --force", out), 0) << err_;
    ASSERT_EQ(Run("import for.txt --force -o PEER.LST", out), 0) << peer << ": " << err_;
    EXPECT_EQ(Read("PEER.LST"), Read("STATES.LST")) << peer;
  }
}

}  // namespace
}  // namespace travo
