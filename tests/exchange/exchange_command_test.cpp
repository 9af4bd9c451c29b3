/*
 * Runs travo's import and export commands inside the test process, through RunExchangeCommand in a
 * scratch folder, and compares the exit status, both output texts and the files left behind. The
 * fixture keeps the output of the last run, so a test writes its inputs, calls Run and looks at
 * output_ before it calls Run again. Status 0 means done, perhaps with warnings; 1 means the input
 * itself was refused; 2 means a setting, a name or a path was. In a list each entry ends in byte
 * 1, and an alternate begins with ^.
 */
#include "exchange/exchange_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/posix/posix_host_files.h"
#include "support/scratch_folder.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each TEST_F, so no test sees the output or the
// scratch folder object of another.
class ExchangeCommandTest : public ::testing::Test {
 protected:
  // codePageVariable stands for the value of TRAVO_CODEPAGE; null means that the variable is not
  // set, so the environment of the test run has no say.
  int Run(std::vector<std::string> arguments, const char* codePageVariable = nullptr) {
    output_ = {};
    return RunExchangeCommand(arguments, folder_, files_, output_, codePageVariable);
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the next Run. An existing file of that name is replaced.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so comparing with text that is not
  // empty also proves that the file exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Only the files the test made and the command wrote: no temporary file left.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // The directory iterator gives names in no fixed order. Sorting goes by byte value, so
    // expected lists put capitals before small letters: FRENCH.LST comes before french.tsv.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_{"travo-exchange"};
  // A reference into scratch_, which must therefore stay declared above it: members are
  // initialized in the order of their declaration.
  const fs::path& folder_ = scratch_.Path();
  CommandOutput output_;
  PosixHostFiles files_;
};

using Names = std::vector<std::string>;

TEST_F(ExchangeCommandTest, ImportWritesTheListUnderTheInputsNameInCapitalsAndRefusesToOverwrite) {
  Write("french.tsv", "maison\thouse\nchat\tcat\n");
  EXPECT_EQ(Run({"import", "french.tsv"}), 0) << output_.err;
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and the c of chat is one. Other literals below are split for the same reason.
  EXPECT_EQ(Read("FRENCH.LST"),
            "maison\x01^house\x01"
            "chat\x01^cat\x01");
  // Main words and alternates both count as entries, so two lines of two fields make 4.
  EXPECT_EQ(output_.out, "Wrote FRENCH.LST: 4 entries from 2 lines.\n");
  EXPECT_EQ(output_.err, "");

  // Different words from the first import, so that a list overwritten by the refused run would
  // show.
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
  // The middle word has 17 letters, one more than a main word may hold; the lines around it are
  // fine, so the counts are 1 and 2.
  Write("w.csv", "ok,fine\nabcdefghijklmnopq,long\nmore,yes\n");
  EXPECT_EQ(Run({"import", "w.csv", "-o", "W.LST"}), 1);
  EXPECT_EQ(
      output_.err,
      "w.csv:2: field 1 \"abcdefghijklmnopq\": is 17 characters long; a main word holds at most 16\n"
      "travo import: 1 line with problems, 2 lines fine; nothing written (--skip writes the fine lines, "
      "--translit replaces characters code page 437 lacks)\n");
  EXPECT_EQ(Files(), (Names{"w.csv"}));

  // Also covers options placed before the file name and the --output= spelling of -o.
  EXPECT_EQ(Run({"import", "--skip", "--output=W.LST", "w.csv"}), 0);
  EXPECT_EQ(Read("W.LST"), "ok\x01^fine\x01more\x01^yes\x01");
  EXPECT_NE(output_.err.find("travo import: 1 line with problems left out\n"), std::string::npos);
}

TEST_F(ExchangeCommandTest, ExportGoesToStandardOutputOrAtomicallyToAFile) {
  Write("PETS.LST",
        "HOUSE\x01^MAISON\x01"
        "DOG\x01");
  EXPECT_EQ(Run({"export", "PETS.LST"}), 0);
  // Without -o the exported text itself fills output_.out; with a file name, as below, only the
  // summary line does. DOG has no alternate, so its second field is empty but the separator stays.
  EXPECT_EQ(output_.out, "#separator:tab\n#html:false\nHOUSE\tMAISON\nDOG\t\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "--csv", "--no-header", "-o", "pets.csv"}), 0);
  EXPECT_EQ(Read("pets.csv"), "HOUSE,MAISON\nDOG,\n");
  EXPECT_EQ(output_.out, "Wrote pets.csv: 2 lines.\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "-o", "pets.csv"}), 2);
  EXPECT_EQ(Read("pets.csv"), "HOUSE,MAISON\nDOG,\n");
  // The name ends in .csv, yet without --csv the text is separated by tabs and has its header
  // lines: the extension does not choose the separator.
  EXPECT_EQ(Run({"export", "PETS.LST", "-o", "pets.csv", "--force"}), 0);
  EXPECT_EQ(Read("pets.csv"), "#separator:tab\n#html:false\nHOUSE\tMAISON\nDOG\t\n");
  EXPECT_EQ(Files(), (Names{"PETS.LST", "pets.csv"}));
}

TEST_F(ExchangeCommandTest, SaysWhatToTypeForEveryUsageError) {
  // Both inputs exist, so the cases that use them can fail only for the reason under test and not
  // for a missing file.
  Write("in.tsv", "a\tb\n");
  Write("my-words.tsv", "a\tb\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* err;
  };
  // The expected texts are whole messages, so each change of wording in the command has to be made
  // here too. The names suggested are built from the refused ones: long-name.txt loses its hyphen
  // and extension and becomes LONGNAME.LST, which just fits the 8 characters.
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
      {{"import", "in.tsv", "--from-charset", "NO-SUCH-SET"},
       2,
       "travo import: this system's iconv does not know the character set \"NO-SUCH-SET\" (iconv -l lists "
       "them); see travo import --help\n"},
      {{"import", "in.tsv", "--card-separator="},
       2,
       "travo import: --card-separator needs a value; see travo import --help\n"},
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
  // No refused command may leave a list or a temporary file behind, so only the two inputs remain
  // after all cases.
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
  // Only the file name is put in capitals: lists/s.lst is written as lists/S.LST, and the folder
  // keeps its spelling.
  EXPECT_EQ(Run({"import", "lists/s.tsv", "-o", "lists/s.lst"}), 0) << output_.err;
  EXPECT_EQ(Read("lists/S.LST"), "a\x01^b\x01");
  EXPECT_EQ(Run({"import", "lists/s.tsv"}), 0) << output_.err;
  EXPECT_EQ(Read("S.LST"), "a\x01^b\x01");  // the current folder, not the input's
  // A missing folder is reported and not created.
  EXPECT_EQ(Run({"import", "lists/s.tsv", "-o", "nowhere/S.LST"}), 2);
  EXPECT_EQ(output_.err, "travo import: cannot write nowhere/S.LST: its folder does not exist\n");
}

TEST_F(ExchangeCommandTest, ALargeInputIsRefusedBeforeItIsRead) {
  {
    std::ofstream big(folder_ / "big.tsv", std::ios::binary);
    // Seeking to 67108864 and writing one byte makes a file one byte over the limit without
    // writing 64 MB of data. The inner block closes the stream, so the size is final before the
    // command looks at it.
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
  // Without write permission on the folder no file can be created or renamed in it, while the mode
  // of OLD.LST itself is unchanged. The refusal expected below thus comes from the folder, which a
  // write straight into the old list would not need.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "OLD.LST", "--force"}), 2);
  // Write permission has to come back before the test ends, or the files could not be removed from
  // the folder.
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(output_.err, "travo import: cannot write OLD.LST: permission denied\n");
  EXPECT_EQ(Read("OLD.LST"), "old\x01");
  EXPECT_EQ(Files(), (Names{"OLD.LST", "in.tsv"}));
}

TEST_F(ExchangeCommandTest, OutputListNamesAreMatchedInAnyCaseAndWrittenInCapitals) {
  Write("in.tsv", "chien\tdog\n");
  Write("AA.LST", "old\x01");
  // The message names AA.LST, the list that was found, and not aa.lst as it was typed.
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "aa.lst"}), 2);
  EXPECT_EQ(output_.err, "travo import: AA.LST exists; --force replaces it, or name another list with -o\n");
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "aa.lst", "--force"}), 0) << output_.err;
  EXPECT_EQ(Read("AA.LST"), "chien\x01^dog\x01");
  EXPECT_EQ(output_.out, "Wrote AA.LST: 2 entries from 1 line.\n");

  Write("Mixed.lst", "old\x01");  // a list the trainer finds as MIXED.LST keeps its spelling
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "MIXED.LST", "--force"}), 0) << output_.err;
  EXPECT_EQ(Read("Mixed.lst"), "chien\x01^dog\x01");
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "new.lst"}), 0) << output_.err;
  // The list of files shows that Mixed.lst was replaced under its own spelling, with no MIXED.LST
  // beside it, and that a new name was put in capitals.
  EXPECT_EQ(Files(), (Names{"AA.LST", "Mixed.lst", "NEW.LST", "in.tsv"}));

  // The name is "été" in UTF-8. Its accented letters cannot stand in a list name, so the command
  // asks for -o and suggests the name without accents.
  Write("\xC3\xA9t\xC3\xA9.csv", "a,b\n");
  EXPECT_EQ(Run({"import", "\xC3\xA9t\xC3\xA9.csv"}), 2);
  EXPECT_NE(output_.err.find("for example -o ETE.LST\n"), std::string::npos) << output_.err;

  Write("FRENCH.LST", "chat\x01^cat\x01");
  EXPECT_EQ(Run({"export", "french.lst", "--no-header"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "chat\tcat\n");
}

TEST_F(ExchangeCommandTest, OnlyRegularFilesAreReplacedAndPathsThatCannotBeLookedUpAreRefused) {
  Write("L.LST", "chat\x01^cat\x01");
  Write("target.txt", "old");
  // A relative link target is resolved from the folder that holds the link, not from the current
  // folder of the test process.
  fs::create_symlink("target.txt", folder_ / "link.txt");
  fs::create_symlink("nowhere.txt", folder_ / "dangling.txt");
  // The link points to itself, so following it never ends and the system gives up with an error.
  // The cases use it both as the output file and as a folder in the path.
  fs::create_symlink("loop", folder_ / "loop");
  fs::create_directory(folder_ / "sub");
  fs::create_directory(folder_ / "D.LST");
  // Common Linux file systems allow 255 bytes in one name, so 300 are refused by the system
  // itself.
  const std::string longName(300, 'x');
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // Several cases pass --force to show that it allows replacing a file but does not lift these
  // refusals.
  const Case cases[] = {
      {{"export", "L.LST", "-o", "sub", "--force"}, "travo export: cannot write sub: it is a folder\n"},
      {{"import", "in.tsv", "-o", "D.LST", "--force"}, "travo import: cannot write D.LST: it is a folder\n"},
      {{"export", "L.LST", "-o", "dangling.txt", "--force"},
       "travo export: cannot write dangling.txt: it is a link that leads nowhere\n"},
      {{"export", "L.LST", "-o", "loop", "--force"},
       "travo export: cannot write loop: the links in its path make a loop\n"},
      {{"export", "L.LST", "-o", "loop/x.txt"},
       "travo export: cannot write loop/x.txt: the links in its path make a loop\n"},
      {{"import", "in.tsv", "-o", "loop/X.LST"},
       "travo import: cannot write loop/X.LST: the links in its path make a loop\n"},
      {{"export", "L.LST", "-o", longName},
       "travo export: cannot write " + longName + ": the name is longer than the system allows\n"},
      {{"import", "in.tsv", "-o", longName + "/X.LST"},
       "travo import: cannot write " + longName + "/X.LST: the name is longer than the system allows\n"},
      {{"export", longName, "-o", "x"},
       "travo export: cannot read " + longName + ": the name is longer than the system allows\n"},
  };
  // The table above holds only arguments and messages, so it is early enough to write the input
  // just before the loop.
  Write("in.tsv", "a\tb\n");
  for (const Case& c : cases) {
    // Index 3 is the name after -o, so each case needs at least four arguments.
    EXPECT_EQ(Run(c.arguments), 2) << c.arguments[3];
    EXPECT_EQ(output_.err, c.err);
  }

  // A link to a file: the file is replaced, the link stays.
  EXPECT_EQ(Run({"export", "L.LST", "-o", "link.txt", "--no-header"}), 2);
  EXPECT_EQ(Run({"export", "L.LST", "-o", "link.txt", "--no-header", "--force"}), 0) << output_.err;
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(Read("target.txt"), "chat\tcat\n");

  // Standard output by name, as the shell's /dev/stdout.
  EXPECT_EQ(Run({"export", "L.LST", "-o", "/dev/stdout", "--no-header", "--force"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "chat\tcat\n");
  // With - the list itself goes to standard output, and no summary line is mixed into it.
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "-"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "a\x01^b\x01");
}

TEST_F(ExchangeCommandTest, ADeviceIsNeverReplacedAndAPipeIsWrittenTo) {
  Write("L.LST", "chat\x01^cat\x01");
  // Making a device node takes root's rights, so an ordinary user skips this part and goes on with
  // the pipe.
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod((folder_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // Device 1, 3 is the null device on Linux. Under this other name it is refused, whereas the
    // path /dev/null is accepted as a check without a result, as a later test shows.
    EXPECT_EQ(Run({"export", "L.LST", "-o", "null", "--force"}), 2);
    EXPECT_EQ(output_.err,
              "travo export: cannot write null: it is a device, not a file or a terminal; only those are "
              "written to\n");
    EXPECT_TRUE(fs::is_character_file(folder_ / "null"));
  }
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  // A plain open for writing waits until somebody reads the pipe. The command has to come back
  // with an error instead, or the test would hang here.
  EXPECT_EQ(Run({"export", "L.LST", "-o", "pipe"}), 2);
  EXPECT_EQ(output_.err, "travo export: cannot write pipe: it is a pipe that nobody reads\n");

  std::string received;
  std::thread reader([&] {
    // This open waits for a writer, and the read then goes on until the writer closes its end, so
    // received holds all that was sent.
    std::ifstream in(folder_ / "pipe", std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  // The reader's open completes once the command opens the other end.
  int status = 1;
  // The reader thread may not have reached its open yet, and until then the command fails as
  // above. Up to 200 tries with 5 ms between them give it about a second.
  for (int attempt = 0; attempt < 200 && status != 0; ++attempt) {
    status = Run({"export", "L.LST", "-o", "pipe", "--no-header"});
    if (status != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The thread writes received, so it must have ended before the text is compared.
  reader.join();
  EXPECT_EQ(status, 0) << output_.err;
  EXPECT_EQ(received, "chat\tcat\n");
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
}

TEST_F(ExchangeCommandTest, TwoImportsToOneNewNameNeverBothSucceed) {
  Write("a.tsv", "a\tfirst\n");
  Write("b.tsv", "b\tsecond\n");
  // Each round uses a new list name, because only a name that does not exist yet lets both imports
  // find it free.
  for (int round = 0; round < 30; ++round) {
    const std::string name = "R" + std::to_string(round) + ".LST";
    std::atomic<int> ready{0};
    int statuses[2] = {-1, -1};
    CommandOutput outputs[2];
    // Each thread waits until both have counted themselves ready, so the two commands start as
    // close together as possible. They call RunExchangeCommand directly with an output of their
    // own, since Run would have both threads write to output_.
    const auto import = [&](int which) {
      ++ready;
      while (ready.load() < 2) {
      }
      statuses[which] = RunExchangeCommand({"import", which == 0 ? "a.tsv" : "b.tsv", "-o", name}, folder_,
                                           files_, outputs[which]);
    };
    std::thread first(import, 0);
    std::thread second(import, 1);
    first.join();
    second.join();
    const int winners = (statuses[0] == 0 ? 1 : 0) + (statuses[1] == 0 ? 1 : 0);
    // An ASSERT, because with no winner or two there is no single loser for the checks that
    // follow.
    ASSERT_EQ(winners, 1) << "round " << round;
    const int loser = statuses[0] == 0 ? 1 : 0;
    EXPECT_EQ(statuses[loser], 2);
    EXPECT_NE(outputs[loser].err.find("exists"), std::string::npos) << outputs[loser].err;
    // The list must be the winner's, whole: when import 1 lost, it holds the words of a.tsv.
    EXPECT_EQ(Read(name), loser == 1 ? "a\x01^first\x01" : "b\x01^second\x01");
  }
}

TEST_F(ExchangeCommandTest, StaleTemporaryFilesAreRemovedBeforeAWrite) {
  Write("in.tsv", "a\tb\n");
  Write("L.LST", "chat\x01");
  for (const char* command : {"import", "export"}) {
    // A writer that is gone (no process has the largest pid) and a minute old.
    const std::string stale = ".travo-4194304-0-1.tmp";
    // Written anew in each pass, since the import of the first pass has removed it before the
    // export is tried.
    Write(stale, "half");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The age is set back by an hour, so the file counts as old without the test having to wait.
    fs::last_write_time(folder_ / stale, old);
    const bool importing = std::string(command) == "import";
    // An import needs a list name ending in .LST for its output, while an export may write to a
    // name of another form.
    EXPECT_EQ(
        Run({command, importing ? "in.tsv" : "L.LST", "-o", importing ? "OUT.LST" : "out.txt", "--force"}), 0)
        << output_.err;
    EXPECT_FALSE(fs::exists(folder_ / stale)) << command;
  }
}

TEST_F(ExchangeCommandTest, StandardInputAndCharacterSets) {
  // The bytes 0xE9 and 0xEF are é and ï in WINDOWS-1252. In UTF-8 the byte 0xE9 must be followed
  // by continuation bytes, and a semicolon is none, so the first line already fails.
  Write("in.tsv", "caf\xE9;coffee\nna\xEFve;naive\n");
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "W.LST"}), 1);
  EXPECT_EQ(
      output_.err,
      "travo import: in.tsv is not UTF-8 text (the byte 0xE9 on line 1); save it as \"CSV UTF-8\", or "
      "read it with --from-charset WINDOWS-1252 (or convert it: iconv -f WINDOWS-1252 -t UTF-8); nothing "
      "written\n");
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "W.LST", "--from-charset", "WINDOWS-1252"}), 0) << output_.err;
  // Code page 437 has é at 0x82 and ï at 0x8B.
  EXPECT_EQ(Read("W.LST"), "caf\x82\x01^coffee\x01na\x8Bve\x01^naive\x01");

  const int input = ::open((folder_ / "in.tsv").c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  // Cleared by hand, because the call below does not go through Run.
  output_ = {};
  // The open file takes the place of standard input, which the argument - reads from.
  PosixHostFiles withInput(input);
  EXPECT_EQ(RunExchangeCommand({"import", "-", "-o", "S.LST", "--from-charset=LATIN1"}, folder_, withInput,
                               output_),
            0)
      << output_.err;
  ::close(input);
  // LATIN1 and WINDOWS-1252 agree on both accented letters, so the two lists must have the same
  // bytes.
  EXPECT_EQ(Read("S.LST"), Read("W.LST"));

  const int list = ::open((folder_ / "S.LST").c_str(), O_RDONLY);
  ASSERT_GE(list, 0);
  output_ = {};
  PosixHostFiles withList(list);
  EXPECT_EQ(RunExchangeCommand({"export", "-", "--no-header"}, folder_, withList, output_), 0) << output_.err;
  ::close(list);
  EXPECT_EQ(output_.out, "caf\xC3\xA9\tcoffee\nna\xC3\xAFve\tnaive\n");
  // Standard input has no file name from which a list name could be made, so -o is required.
  EXPECT_EQ(Run({"import", "-"}), 2);
  EXPECT_EQ(output_.err,
            "travo import: name the list to write with -o when the words come from standard input\n");
}

TEST_F(ExchangeCommandTest, WarnsWhereTheListMayNotBeWhatWasMeant) {
  struct Case {
    const char* text;
    std::vector<std::string> options;
    int status;
    const char* err;
  };
  // Warnings leave the status at 0. The third title, "French words here", has 17 characters and is
  // refused as a word, so that case ends with 1; its null message selects the looser check for the
  // hint about --header. The line #html:false silences the warning about entities, as it says that
  // the text is meant literally.
  const Case cases[] = {
      {"one\ntwo\n",
       {},
       0,
       "in.txt: no line gives two fields (tab, semicolon or comma), so every word is a main word without an "
       "alternate; --separator names the separator\n"},
      {"Front\tBack\nchat\tcat\n",
       {},
       0,
       "in.txt:1: \"Front\" and \"Back\" look like column titles; --header skips the first line\n"},
      {"French words here\tEnglish\nchat\tcat\n", {}, 1, nullptr},
      {"caf&eacute;\tcoffee\n",
       {},
       0,
       "in.txt:1: \"&eacute;\" is kept as it stands; if the file is HTML, --html decodes entities and "
       "removes "
       "tags\n"},
      {"#html:false\ncaf&eacute;\tcoffee\n", {}, 0, ""},
      {"a,b,c\nd,e,f\n",
       {"--columns", "4,1"},
       2,
       "travo import: in.txt has 3 columns, no column 4 for --columns; nothing written\n"},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.text);
    // OUT.LST stays behind from earlier cases, so --force is needed for the later ones.
    std::vector<std::string> arguments = {"import", "in.txt", "-o", "OUT.LST", "--force"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Run(arguments), c.status) << c.text;
    if (c.err != nullptr) {
      EXPECT_EQ(output_.err, c.err) << c.text;
    } else {
      EXPECT_NE(output_.err.find("in.txt:1: if this line holds column titles, --header skips it\n"),
                std::string::npos)
          << output_.err;
    }
  }
}

TEST_F(ExchangeCommandTest, AnUnclosedQuoteLosesOnlyItsLine) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += (i == 500 ? "\"w" : "w") + std::to_string(i) + ",t\n";
  Write("q.csv", text);
  EXPECT_EQ(Run({"import", "q.csv", "-o", "Q.LST"}), 1);
  EXPECT_NE(output_.err.find("q.csv:501: a quote opened on this line is never closed"), std::string::npos)
      << output_.err;
  EXPECT_NE(output_.err.find("1 line with problems, 999 lines fine; nothing written (--skip"),
            std::string::npos)
      << output_.err;
  EXPECT_EQ(Run({"import", "q.csv", "-o", "Q.LST", "--skip"}), 0) << output_.err;
  // The 999 lines left have two fields each, which makes 1998 entries.
  EXPECT_EQ(output_.out, "Wrote Q.LST: 1998 entries from 999 lines.\n");

  // Two stray quotes pair up over many lines: --skip is not offered then.
  Write("r.csv", "a,b\n\"c,d\ne,f\ng\",h\ni,j\n");
  EXPECT_EQ(Run({"import", "r.csv", "-o", "R.LST"}), 1);
  EXPECT_NE(output_.err.find("check its quotes, for --skip would leave all those lines out"),
            std::string::npos)
      << output_.err;
}

// The code page comes from --codepage, else from TRAVO_CODEPAGE, else 437;
// a character the page lacks is named with the page, and --translit goes
// through iconv into that page.
TEST_F(ExchangeCommandTest, TheCodePageOfTheListIsTheOptionsTheEnvironmentsOr437) {
  const std::string russian = "\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0\twater\n";  // вода
  const std::string inPage866 = "\xA2\xAE\xA4\xA0\x01^water\x01";
  Write("ru.tsv", russian);
  struct Case {
    std::vector<std::string> arguments;
    const char* variable;
    int status;
    std::string list;
  };
  // The second case shows that the option wins over the variable. An empty variable counts as not
  // set, so page 437 applies and the Cyrillic letters are refused with status 1. An unknown page
  // gives 2, whether it comes from the option or from the variable.
  const Case cases[] = {
      {{"import", "ru.tsv", "-o", "-", "--codepage", "866"}, nullptr, 0, inPage866},
      {{"import", "ru.tsv", "-o", "-", "--codepage=866"}, "437", 0, inPage866},
      {{"import", "ru.tsv", "-o", "-"}, "866", 0, inPage866},
      {{"import", "ru.tsv", "-o", "-"}, nullptr, 1, ""},
      {{"import", "ru.tsv", "-o", "-"}, "", 1, ""},
      {{"import", "ru.tsv", "-o", "-", "--codepage", "1251"}, nullptr, 2, ""},
      {{"import", "ru.tsv", "-o", "-"}, "koi8", 2, ""},
      {{"import", "ru.tsv", "-o", "-", "--codepage"}, nullptr, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments, c.variable), c.status) << c.arguments.back() << " " << output_.err;
    EXPECT_EQ(output_.out, c.list) << c.arguments.back();
    // A refused page is answered with the pages there are.
    if (c.status == 2 && c.arguments.back() != "--codepage") {
      EXPECT_NE(output_.err.find("  866  Cyrillic: Russian, Bulgarian\n"), std::string::npos) << output_.err;
    }
  }
  EXPECT_EQ(Run({"import", "ru.tsv", "-o", "-"}), 1);
  EXPECT_NE(output_.err.find("which code page 437 lacks"), std::string::npos) << output_.err;

  Write("pl.tsv",
        "\xC5\x82\xC3\xB3"
        "d\xC5\xBA\tboat\n");  // łódź
  EXPECT_EQ(Run({"import", "pl.tsv", "-o", "-", "--codepage", "866"}), 1);
  EXPECT_NE(output_.err.find("which code page 866 lacks"), std::string::npos) << output_.err;
  EXPECT_NE(output_.err.find("--translit replaces characters code page 866 lacks"), std::string::npos);
  // Page 866 has none of the three accented Polish letters, so --translit replaces each with its
  // plain letter: łódź becomes lodz.
  EXPECT_EQ(Run({"import", "pl.tsv", "-o", "-", "--codepage", "866", "--translit"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "lodz\x01^boat\x01");

  Write("RU.LST", inPage866);
  EXPECT_EQ(Run({"export", "RU.LST", "--no-header"}, "866"), 0) << output_.err;
  EXPECT_EQ(output_.out, russian);
  // The option again wins over the variable. Each byte of the word has a character in page 437
  // too, so the export succeeds with other characters and reports no error.
  EXPECT_EQ(Run({"export", "RU.LST", "--no-header", "--codepage", "437"}, "866"), 0) << output_.err;
  EXPECT_EQ(output_.out, "\xC3\xB3\xC2\xAB\xC3\xB1\xC3\xA1\twater\n");  // the same bytes in 437
}

TEST_F(ExchangeCommandTest, ShowsTwentyProblemsThenACount) {
  std::string text;
  // The number adds one or two digits to 17 letters, so each of the 25 words is too long.
  for (int i = 0; i < 25; ++i) text += "abcdefghijklmnopq" + std::to_string(i) + "\tx\n";
  Write("long.tsv", text);
  EXPECT_EQ(Run({"import", "long.tsv", "-o", "L.LST"}), 1);
  EXPECT_NE(output_.err.find("long.tsv:20: field 1"), std::string::npos) << output_.err;
  EXPECT_EQ(output_.err.find("long.tsv:21: field 1"), std::string::npos) << output_.err;
  EXPECT_NE(output_.err.find("\n... and 5 more problems\n"), std::string::npos) << output_.err;
  // Only the printed problems stop at 20; the summary counts all 25 lines.
  EXPECT_NE(output_.err.find("25 lines with problems, 0 lines fine"), std::string::npos) << output_.err;
}

TEST_F(ExchangeCommandTest, DevNullChecksTheFileInBothDirections) {
  Write("in.tsv", "maison\thouse\n");
  Write("W.LST", "maison\x01^house\x01");
  EXPECT_EQ(Run({"import", "in.tsv", "-o", "/dev/null"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "Checked: 2 entries from 1 line; nothing kept (-o /dev/null).\n");
  EXPECT_EQ(Run({"export", "W.LST", "-o", "/dev/null"}), 0) << output_.err;
  EXPECT_EQ(output_.out, "Checked: 1 line; nothing kept (-o /dev/null).\n");
  Write("bad.tsv", "abcdefghijklmnopq\tx\n");
  // A bad line gives the same status as a real import, so /dev/null serves to test a file before a
  // list is written.
  EXPECT_EQ(Run({"import", "bad.tsv", "-o", "/dev/null"}), 1);
  EXPECT_EQ(Files(), (Names{"W.LST", "bad.tsv", "in.tsv"}));
}

TEST_F(ExchangeCommandTest, ExportSaysWhenTheFileIsNoList) {
  Write("french.csv", "maison,house\nchat,cat\n");
  EXPECT_EQ(Run({"export", "french.csv"}), 1);
  EXPECT_EQ(output_.err,
            "travo export: french.csv is not a word list (a list's entries end in the byte 1); travo import "
            "makes one from a text file; nothing written\n");
  EXPECT_EQ(output_.out, "");
  Write("EMPTY.LST", "");
  // An empty file has no entry that could lack its closing byte, so it passes as a list without
  // words.
  EXPECT_EQ(Run({"export", "EMPTY.LST"}), 0) << output_.err;
}

TEST_F(ExchangeCommandTest, SkipCountsTheLinesLeftOut) {
  // The quoted field runs over two lines, so this one faulty record counts as 2 lines left out.
  Write("in.tsv", "\"two\nlines\"\tx\ngood\tfine\n");
  EXPECT_EQ(Run({"import", "in.tsv", "--skip"}), 0) << output_.err;
  EXPECT_NE(output_.err.find("travo import: 2 lines with problems left out\n"), std::string::npos)
      << output_.err;
}

TEST_F(ExchangeCommandTest, KvtmlOutAndBackInByContentWithTranslationIds) {
  Write("PETS.LST", "chat\x01^cat\x01^puss\x01maison\x01^house\x01");
  EXPECT_EQ(Run({"export", "PETS.LST", "-o", "pets.kvtml"}), 0) << output_.err;
  // The alternates are what counts here: cat, puss and house make 3 entries, although the list has
  // only two main words.
  EXPECT_EQ(output_.out, "Wrote pets.kvtml: 3 entries in KVTML.\n");
  // Known by what it holds, whatever its name.
  fs::rename(folder_ / "pets.kvtml", folder_ / "pets.xml");
  EXPECT_EQ(Run({"import", "pets.xml", "-o", "BACK.LST"}), 0) << output_.err;
  EXPECT_EQ(Read("BACK.LST"), Read("PETS.LST"));
  EXPECT_EQ(Run({"export", "PETS.LST", "--format", "kvtml"}), 0) << output_.err;
  EXPECT_EQ(output_.out.rfind("<?xml", 0), 0u);

  Write("two.kvtml",
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><entries><entry id=\"0\">"
        "<translation id=\"0\"><text>chat</text></translation><translation id=\"1\"><text>cat</text>"
        "</translation></entry></entries></kvtml>");
  // For KVTML the numbers given to --columns are translation ids, which start at 0 here, so 1,0
  // puts the second text first.
  EXPECT_EQ(Run({"import", "two.kvtml", "--columns", "1,0", "-o", "SWAP.LST"}), 0) << output_.err;
  EXPECT_EQ(Read("SWAP.LST"), "cat\x01^chat\x01");
  EXPECT_EQ(Run({"import", "two.kvtml", "--columns", "2", "-o", "NONE.LST"}), 2);
  EXPECT_EQ(
      output_.err,
      "travo import: two.kvtml has no translation 2 for --columns (translations 0 to 1); nothing written\n");
  // A text file's columns count from 1.
  Write("two.tsv", "chat\tcat\n");
  EXPECT_EQ(Run({"import", "two.tsv", "--columns", "1,0", "-o", "T.LST"}), 2);
  EXPECT_EQ(output_.err,
            "travo import: --columns takes one or two different column numbers such as 2,1, not \"1,0\"; see "
            "travo import --help\n");
  EXPECT_EQ(Run({"export", "PETS.LST", "--format", "xml"}), 2);
}

TEST_F(ExchangeCommandTest, ExportsForEachPeerWithoutStrayCards) {
  // A word with two alternates would be a card with an empty front in a peer.
  Write("P.LST", "chat\x01^cat\x01^puss\x01seul\x01");
  struct Case {
    const char* peer;
    const char* text;
  };
  // Two alternates are joined in one field, with a comma for Anki and Quizlet and with a <br> for
  // Mnemosyne. Only the text for Anki starts with the two header lines.
  const Case cases[] = {
      {"anki", "#separator:tab\n#html:false\nchat\tcat, puss\nseul\t\n"},
      {"quizlet", "chat\tcat, puss\nseul\t\n"},
      {"mnemosyne", "chat\tcat<br>puss\nseul\t\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"export", "P.LST", "--for", c.peer}), 0) << output_.err;
    EXPECT_EQ(output_.out, c.text) << c.peer;
  }
  EXPECT_EQ(Run({"export", "P.LST", "--for", "kwordquiz", "-o", "p.kvtml"}), 0) << output_.err;
  const std::string kvtml = Read("p.kvtml");
  EXPECT_NE(kvtml.find("<text>cat, puss</text>"), std::string::npos) << kvtml;
  // The text searched for is an empty translation followed by translation 1, that is, an entry
  // with an empty front. The empty second translation of seul does not match, as no translation 1
  // comes after it.
  EXPECT_EQ(kvtml.find("<text></text>\n      </translation>\n      <translation id=\"1\">"),
            std::string::npos)
      << kvtml;
  EXPECT_EQ(Run({"export", "P.LST", "--for", "supermemo"}), 2);
  EXPECT_EQ(
      output_.err,
      "travo export: --for takes kwordquiz, mnemosyne, anki or quizlet, not \"supermemo\"; see travo export "
      "--help\n");
  // What each peer gets reads back in: the same words, the alternates joined.
  EXPECT_EQ(Run({"export", "P.LST", "--for", "quizlet", "-o", "q.txt"}), 0);
  EXPECT_EQ(Run({"import", "q.txt", "-o", "Q.LST"}), 0) << output_.err;
  // The tab is the separator, so the comma stays in the field: "cat, puss" returns as one
  // alternate, not two. The empty second field of seul adds no alternate.
  EXPECT_EQ(Read("Q.LST"), "chat\x01^cat, puss\x01seul\x01");
}

}  // namespace
}  // namespace travo
