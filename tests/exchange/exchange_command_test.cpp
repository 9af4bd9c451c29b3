#include "exchange/exchange_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace travo {
namespace {

namespace fs = std::filesystem;

class ExchangeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/travo_exchange_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  int Run(std::vector<std::string> arguments) {
    output_ = {};
    return RunExchangeCommand(arguments, folder_, output_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Only the files the test made and the command wrote: no temporary file left.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  CommandOutput output_;
};

using Names = std::vector<std::string>;

TEST_F(ExchangeCommandTest, ImportWritesTheListUnderTheInputsNameInCapitalsAndRefusesToOverwrite) {
  Write("french.tsv", "maison\thouse\nchat\tcat\n");
  EXPECT_EQ(Run({"import", "french.tsv"}), 0) << output_.err;
  EXPECT_EQ(Read("FRENCH.LST"),
            "maison\x01^house\x01"
            "chat\x01^cat\x01");
  EXPECT_EQ(output_.out, "Wrote FRENCH.LST: 4 entries from 2 lines.\n");
  EXPECT_EQ(output_.err, "");

  Write("french.tsv", "chien\tdog\n");
  EXPECT_EQ(Run({"import", "french.tsv"}), 2);
  EXPECT_EQ(output_.err,
            "travo import: FRENCH.LST exists; --force replaces it, or name another list with -o\n");
  EXPECT_EQ(Read("FRENCH.LST"),
            "maison\x01^house\x01"
            "chat\x01^cat\x01");
  EXPECT_EQ(Run({"import", "--force", "french.tsv"}), 0);
  EXPECT_EQ(Read("FRENCH.LST"), "chien\x01^dog\x01");
  EXPECT_EQ(Files(), (Names{"FRENCH.LST", "french.tsv"}));
}

TEST_F(ExchangeCommandTest, ImportWritesNothingWhenALineHasAProblemUnlessSkip) {
  Write("w.csv", "ok,fine\nabcdefghijklmnopq,long\nmore,yes\n");
  EXPECT_EQ(Run({"import", "w.csv", "-o", "W.LST"}), 1);
  EXPECT_EQ(
      output_.err,
      "w.csv:2: field 1 \"abcdefghijklmnopq\": is 17 bytes long; a main word holds at most 16\n"
      "travo import: 1 line with problems, 2 lines fine; nothing written (--skip writes the fine lines, "
      "--translit replaces characters code page 437 lacks)\n");
  EXPECT_EQ(Files(), (Names{"w.csv"}));

  EXPECT_EQ(Run({"import", "--skip", "--output=W.LST", "w.csv"}), 0);
  EXPECT_EQ(Read("W.LST"), "ok\x01^fine\x01more\x01^yes\x01");
  EXPECT_NE(output_.err.find("travo import: 1 line with problems left out\n"), std::string::npos);
}

TEST_F(ExchangeCommandTest, ExportGoesToStandardOutputOrAtomicallyToAFile) {
  Write("PETS.LST",
        "HOUSE\x01^MAISON\x01"
        "DOG\x01");
  EXPECT_EQ(Run({"export", "PETS.LST"}), 0);
  EXPECT_EQ(output_.out, "#separator:tab\n#html:false\nHOUSE\tMAISON\nDOG\t\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "--csv", "--no-header", "-o", "pets.csv"}), 0);
  EXPECT_EQ(Read("pets.csv"), "HOUSE,MAISON\nDOG,\n");
  EXPECT_EQ(output_.out, "Wrote pets.csv: 2 lines.\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "-o", "pets.csv"}), 2);
  EXPECT_EQ(Read("pets.csv"), "HOUSE,MAISON\nDOG,\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "-o", "pets.csv", "--force"}), 0);
  EXPECT_EQ(Read("pets.csv"), "#separator:tab\n#html:false\nHOUSE\tMAISON\nDOG\t\n");
  EXPECT_EQ(Files(), (Names{"PETS.LST", "pets.csv"}));
}

TEST_F(ExchangeCommandTest, SaysWhatToTypeForEveryUsageError) {
  Write("in.tsv", "a\tb\n");
  Write("my-words.tsv", "a\tb\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"import"}, 2, "travo import: name the file to import; see travo import --help\n"},
      {{"export"}, 2, "travo export: name the list to export; see travo export --help\n"},
      {{"import", "in.tsv", "--bogus"},
       2,
       "travo import: unknown option \"--bogus\"; see travo import --help\n"},
      {{"export", "X.LST", "--html"},
       2,
       "travo export: unknown option \"--html\"; see travo export --help\n"},
      {{"import", "in.tsv", "-o"}, 2, "travo import: -o needs a value; see travo import --help\n"},
      {{"import", "in.tsv", "--skip=yes"},
       2,
       "travo import: --skip takes no value; see travo import --help\n"},
      {{"import", "in.tsv", "other.tsv"},
       2,
       "travo import: one file at a time: \"other.tsv\" is one too many; see travo import --help\n"},
      {{"import", "in.tsv", "--separator", "dash"},
       2,
       "travo import: --separator takes tab, comma or semicolon, not \"dash\"; see travo import --help\n"},
      {{"import", "in.tsv", "--columns", "1,1"},
       2,
       "travo import: --columns takes one or two different column numbers such as 2,1, not \"1,1\"; see "
       "travo "
       "import --help\n"},
      {{"import", "in.tsv", "--columns", "0"},
       2,
       "travo import: --columns takes one or two different column numbers such as 2,1, not \"0\"; see travo "
       "import --help\n"},
      {{"import", "missing.tsv"},
       2,
       "travo import: missing.tsv is not there; check the name and the folder\n"},
      {{"export", "MISSING.LST"},
       2,
       "travo export: MISSING.LST is not there; check the name and the folder\n"},
      {{"import", "my-words.tsv"},
       2,
       "travo import: \"my-words\" is no list name (up to 8 letters or digits); name the list with -o, for "
       "example -o MYWORDS.LST\n"},
      {{"import", "in.tsv", "-o", "long-name.txt"},
       2,
       "travo import: the list \"long-name.txt\" needs a name of up to 8 letters or digits and .LST, for "
       "example -o LONGNAME.LST\n"},
      {{"import", "."}, 2, "travo import: cannot read .: it is a folder\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << c.arguments.back();
    EXPECT_EQ(output_.err, c.err);
    EXPECT_EQ(output_.out, "");
  }
  EXPECT_EQ(Files(), (Names{"in.tsv", "my-words.tsv"}));
}

TEST_F(ExchangeCommandTest, HelpOfEachCommandAndNamesInOtherFolders) {
  EXPECT_EQ(Run({"import", "--help"}), 0);
  for (const char* part : {"Usage: travo import FILE", "--translit", "--columns", "Exit status"}) {
    EXPECT_NE(output_.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(Run({"export", "-h"}), 0);
  for (const char* part : {"Usage: travo export NAME.LST", "--csv", "--no-header", "Exit status"}) {
    EXPECT_NE(output_.out.find(part), std::string::npos) << part;
  }

  fs::create_directory(folder_ / "lists");
  Write("lists/s.tsv", "a\tb\n");
  EXPECT_EQ(Run({"import", "lists/s.tsv", "-o", "lists/s.lst"}), 0) << output_.err;
  EXPECT_EQ(Read("lists/s.lst"), "a\x01^b\x01");
  EXPECT_EQ(Run({"import", "lists/s.tsv"}), 0) << output_.err;
  EXPECT_EQ(Read("S.LST"), "a\x01^b\x01");  // the current folder, not the input's
  EXPECT_EQ(Run({"import", "lists/s.tsv", "-o", "nowhere/S.LST"}), 2);
  EXPECT_EQ(output_.err, "travo import: cannot write nowhere/S.LST: its folder does not exist\n");
}

TEST_F(ExchangeCommandTest, ALargeInputIsRefusedBeforeItIsRead) {
  {
    std::ofstream big(folder_ / "big.tsv", std::ios::binary);
    big.seekp(64 * 1024 * 1024);
    big.put('x');
  }
  EXPECT_EQ(Run({"import", "big.tsv", "-o", "BIG.LST"}), 1);
  EXPECT_EQ(output_.err, "travo import: big.tsv is larger than 64 MB; no word list needs that much\n");
}

TEST_F(ExchangeCommandTest, AFailedWriteLeavesTheOldListWhole) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders (ctest as_ordinary_user runs this as nobody)";
  Write("in.tsv", "new\tneu\n");
  Write("OLD.LST", "old\x01");
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "OLD.LST", "--force"}), 2);
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(output_.err, "travo import: cannot write OLD.LST: permission denied\n");
  EXPECT_EQ(Read("OLD.LST"), "old\x01");
  EXPECT_EQ(Files(), (Names{"OLD.LST", "in.tsv"}));
}

}  // namespace
}  // namespace travo
