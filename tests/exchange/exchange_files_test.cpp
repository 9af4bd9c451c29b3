/*
 * Runs the export and import commands on a folder that lives in a map, and checks the files,
 * messages and exit codes that come out. A test fills the files and special paths of
 * MemoryHostFiles, sets the answers it should give, hands it to RunExchangeCommand and then looks
 * at what was stored or streamed. Regular files go through PlaceNewFile or ReplaceFile into the
 * map, while bytes for a stream gather in one string. Tests index the map directly, so the paths
 * they write must already have the form that Key gives.
 */
#include "exchange/exchange_files.h"

#include <gtest/gtest.h>

#include <map>

#include "exchange/exchange_command.h"
#include "platform/file_system.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// A machine of one folder held in memory: the converters must run on it
// alone, and it shows what a real disk shows only by chance (a file made
// between the look-up and the write, a full disk) or only to root (a device).
class MemoryHostFiles final : public HostFiles {
 public:
  static constexpr const char* kFolder = "/machine";

  std::map<std::string, std::string> files;        // by full path
  std::map<std::string, HostPath::Kind> specials;  // devices, FIFOs, ...
  bool terminal = false;
  // LookUp does not consult this flag: it goes on answering kMissing, and PlaceNewFile then says
  // the file exists, which plays the race in one thread.
  bool appearsMeanwhile = false;
  int writeError = error::kNone;
  std::string streamed;
  int sweeps = 0;

  // A file of exactly limit bytes is still read; one byte more gives kTooLarge and leaves bytes
  // untouched.
  ReadOutcome ReadFile(const fs::path& path, std::size_t limit, std::string& bytes,
                       std::string& problem) override {
    const auto file = files.find(Key(path));
    if (file == files.end()) {
      problem = "No such file or directory";
      return ReadOutcome::kMissing;
    }
    if (file->second.size() > limit) return ReadOutcome::kTooLarge;
    bytes = file->second;
    return ReadOutcome::kRead;
  }
  ReadOutcome ReadStandardInput(std::size_t, std::string&, std::string& problem) override {
    problem = "no standard input";
    return ReadOutcome::kUnreadable;
  }
  HostPath LookUp(const fs::path& path, bool) override {
    const std::string key = Key(path);
    if (key == kFolder) return {HostPath::Kind::kFolder, {}};
    if (files.count(key) != 0) return {HostPath::Kind::kFile, {}};
    if (const auto special = specials.find(key); special != specials.end()) return {special->second, {}};
    return {HostPath::Kind::kMissing, {}};
  }
  bool Resolve(const fs::path& path, fs::path& resolved, std::string&) override {
    resolved = path;
    return true;
  }
  // The folder argument is ignored because there is just one. The names keep the case they were
  // stored with, which gives a caller the means to match french.lst to FRENCH.LST although LookUp
  // would call the former missing.
  bool ListFolder(const fs::path&, std::vector<std::string>& names, std::string&) override {
    names.clear();
    for (const auto& [path, bytes] : files) names.push_back(fs::path(path).filename().string());
    return true;
  }
  std::unique_ptr<HostStream> OpenStream(const fs::path&, bool& nobodyReads, std::string&) override {
    nobodyReads = false;
    return std::make_unique<Stream>(*this);
  }
  int PlaceNewFile(const fs::path& fullPath, std::string_view bytes, bool& existed) override {
    existed = appearsMeanwhile;
    if (existed) return error::kFileAlreadyExists;
    return Write(fullPath, bytes);
  }
  int ReplaceFile(const fs::path& fullPath, std::string_view bytes) override {
    return Write(fullPath, bytes);
  }
  void RemoveStaleTemporaryFiles(const fs::path& folder) override {
    EXPECT_EQ(Key(folder), kFolder);
    ++sweeps;
  }

 private:
  // Holds a reference to the machine that opened it, so the machine must outlive the stream; what
  // is written stays readable in streamed after the stream is gone.
  class Stream final : public HostStream {
   public:
    explicit Stream(MemoryHostFiles& files) : files_(files) {}
    bool IsTerminal() const override { return files_.terminal; }
    std::string WriteAndClose(std::string_view bytes) override {
      files_.streamed += bytes;
      return {};
    }

   private:
    MemoryHostFiles& files_;
  };

  // Gives one spelling per path: /machine/./out.tsv becomes /machine/out.tsv, and /machine/ loses
  // its last slash so that it equals kFolder. The size check keeps the root / from becoming an
  // empty key.
  static std::string Key(const fs::path& path) {
    std::string key = path.lexically_normal().string();
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
  }
  // Checks the set error before touching the map, so a failed write leaves no file and no partial
  // bytes.
  int Write(const fs::path& fullPath, std::string_view bytes) {
    if (writeError != error::kNone) return writeError;
    files[Key(fullPath)] = std::string(bytes);
    return error::kNone;
  }
};

TEST(ExchangeFilesTest, TheConvertersReachFilesOnlyThroughTheirInterface) {
  MemoryHostFiles machine;
  // The byte 1 ends each entry of a list, and an entry that begins with ^ is an alternate of the
  // word before it.
  machine.files["/machine/FRENCH.LST"] = "chat\x01^cat\x01";
  machine.files["/machine/in.tsv"] = "a\tb\n";
  CommandOutput output;
  EXPECT_EQ(RunExchangeCommand({"export", "french.lst", "-o", "out.tsv", "--no-header"},
                               MemoryHostFiles::kFolder, machine, output),
            0)
      << output.err;
  EXPECT_EQ(machine.files["/machine/out.tsv"], "chat\tcat\n");
  EXPECT_EQ(
      RunExchangeCommand({"import", "in.tsv", "-o", "in.lst"}, MemoryHostFiles::kFolder, machine, output), 0)
      << output.err;
  // The name asked for was in.lst; the list is stored under capitals.
  EXPECT_EQ(machine.files["/machine/IN.LST"], "a\x01^b\x01");
  // One sweep for each of the two runs.
  EXPECT_EQ(machine.sweeps, 2);
}

TEST(ExchangeFilesTest, SaysWhatWentWrongWhereTheMachineRefuses) {
  struct Case {
    const char* name;
    bool appearsMeanwhile;
    int writeError;
    HostPath::Kind special;  // of out.tsv; kMissing for none
    std::string err;
  };
  const Case cases[] = {
      {"a file made since the look-up", true, error::kNone, HostPath::Kind::kMissing,
       "travo export: cannot write out.tsv: it exists now (made by another program meanwhile); --force "
       "replaces "
       "it\n"},
      {"a full disk", false, error::kDiskFull, HostPath::Kind::kMissing,
       "travo export: cannot write out.tsv: the disk is full\n"},
      {"a device that is not a terminal", false, error::kNone, HostPath::Kind::kCharacterDevice,
       "travo export: cannot write out.tsv: it is a device, not a file or a terminal; only those are written "
       "to\n"},
      {"a socket", false, error::kNone, HostPath::Kind::kSocket,
       "travo export: cannot write out.tsv: it is a socket, not a file\n"},
      {"a block device", false, error::kNone, HostPath::Kind::kOther,
       "travo export: cannot write out.tsv: it is a device, not a file\n"},
  };
  for (const Case& c : cases) {
    MemoryHostFiles machine;
    machine.files["/machine/L.LST"] = "chat\x01^cat\x01";
    machine.appearsMeanwhile = c.appearsMeanwhile;
    machine.writeError = c.writeError;
    // For kMissing no special is entered, so LookUp reaches its last line and reports the path as
    // free.
    if (c.special != HostPath::Kind::kMissing) machine.specials["/machine/out.tsv"] = c.special;
    CommandOutput output;
    EXPECT_EQ(
        RunExchangeCommand({"export", "L.LST", "-o", "out.tsv"}, MemoryHostFiles::kFolder, machine, output),
        2)
        << c.name;
    EXPECT_EQ(output.err, c.err) << c.name;
    // count is used here because operator[] would create the very entry whose absence is checked.
    EXPECT_EQ(machine.files.count("/machine/out.tsv"), 0u) << c.name;
    EXPECT_TRUE(machine.streamed.empty()) << c.name;
  }

  MemoryHostFiles machine;
  machine.files["/machine/L.LST"] = "chat\x01^cat\x01";
  // The kind of path that was refused in the table is accepted once the stream says it is a
  // terminal; the text then goes to streamed, not to files.
  machine.specials["/machine/tty"] = HostPath::Kind::kCharacterDevice;
  machine.terminal = true;
  CommandOutput output;
  EXPECT_EQ(RunExchangeCommand({"export", "L.LST", "-o", "tty", "--no-header"}, MemoryHostFiles::kFolder,
                               machine, output),
            0)
      << output.err;
  EXPECT_EQ(machine.streamed, "chat\tcat\n");
}

}  // namespace
}  // namespace travo
