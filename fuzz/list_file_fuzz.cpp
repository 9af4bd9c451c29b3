// List files as they come from other machines: the same bytes read under
// every word size, checked against a reader that sees the file in one piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "travo/system.h"
#include "travo/word_list.h"
#include "travo/word_list_file.h"

namespace {

constexpr int kCapacity = 100;
constexpr std::string_view kPath = "FUZZ.LST";

class MemoryFiles : public travo::FileSystem {
 public:
  int ReadFile(std::string_view path, std::string& bytes) override {
    auto found = files_.find(std::string(path));
    if (found == files_.end()) return travo::error::kFileNotFound;
    bytes = found->second;
    return 0;
  }
  int ReplaceFile(std::string_view path, std::string_view bytes) override {
    files_[std::string(path)] = std::string(bytes);
    return 0;
  }
  bool FileExists(std::string_view path) override { return files_.count(std::string(path)) != 0; }
  int DeleteFile(std::string_view path) override {
    return files_.erase(std::string(path)) != 0 ? 0 : travo::error::kFileNotFound;
  }
  int ListNames(std::string_view, std::string_view, std::vector<std::string>& names) override {
    names.clear();
    return 0;
  }

 private:
  std::map<std::string, std::string> files_;
};

// Only the files are real; nothing here waits or draws.
class FilesOnlyPlatform : public travo::Platform {
 public:
  travo::VideoMemory& Video() override { return video_; }
  std::optional<travo::PcKey> ReadKeyNoWait() override { return travo::PcKey{"\r"}; }
  travo::LockState Locks() override { return {}; }
  double MonotonicSeconds() override { return 0; }
  void WaitForInput(double) override {}
  void WaitUntil(double) override {}
  travo::CivilTime Now() override { return {}; }
  bool SetProgramDate(int, int, int) override { return true; }
  void Beep() override {}
  void Tone(int, double) override {}
  void PlayBackground(std::string_view) override {}
  travo::FileSystem& Files() override { return files_; }
  travo::MemoryFigures Memory() override { return {}; }

 private:
  travo::VideoMemory video_;
  MemoryFiles files_;
};

std::string Padded(std::string_view piece) {
  std::string entry(piece.substr(0, travo::WordList::kEntryLength));
  entry.resize(travo::WordList::kEntryLength, ' ');
  return entry;
}

// The entries the file must give, read without blocks.
std::vector<std::string> Expected(std::string_view bytes, int wordSize) {
  std::vector<std::string> entries;
  bool keep = false;
  std::size_t start = 0;
  for (std::size_t cut = bytes.find('\x01'); cut != std::string_view::npos && entries.size() < kCapacity;
       cut = bytes.find('\x01', start)) {
    std::string_view piece = bytes.substr(start, cut - start);
    start = cut + 1;
    if (piece.find_first_not_of(' ') == std::string_view::npos) continue;
    if (piece.front() == '^') {
      if (!keep) continue;
    } else if (wordSize != 0 && static_cast<int>(piece.size()) != wordSize) {
      keep = false;
      continue;
    }
    entries.push_back(Padded(piece));
    keep = true;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilesOnlyPlatform machine;
  machine.Files().ReplaceFile(kPath, bytes);
  travo::System sys(machine);
  sys.state.wordCapacity = kCapacity;
  for (int wordSize = 0; wordSize <= 16; ++wordSize) {
    travo::ClearWordList(sys);
    const int count = travo::ReadListFile(sys, kPath, wordSize);
    if (count < 0 || count > kCapacity) std::abort();
    const std::vector<std::string> expected = Expected(bytes, wordSize);
    if (static_cast<std::size_t>(count) != expected.size()) std::abort();
    for (int i = 1; i <= count; ++i) {
      const std::string entry = sys.words.Entry(i);
      if (entry.find('\x01') != std::string::npos) std::abort();
      if (entry != expected[static_cast<std::size_t>(i - 1)]) std::abort();
    }
    if (sys.words.Entry(count + 1) != std::string(travo::WordList::kEntryLength, ' ')) std::abort();
  }
  return 0;
}
