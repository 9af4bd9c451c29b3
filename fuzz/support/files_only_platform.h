#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"

namespace travo::fuzzing {

// Files kept in memory, so that each input costs no disk work.
class MemoryFiles : public FileSystem {
 public:
  int ReadFile(std::string_view path, std::string& bytes) override {
    auto found = files_.find(std::string(path));
    if (found == files_.end()) return error::kFileNotFound;
    bytes = found->second;
    return 0;
  }
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override {
    auto found = files_.find(std::string(path));
    if (found == files_.end()) return error::kFileNotFound;
    const std::string_view whole = found->second;
    const std::size_t step = blockLength == 0 ? 1 : blockLength;
    for (std::size_t start = 0; start < whole.size(); start += step) {
      if (!take(Block{0, whole.substr(start, step)})) break;
    }
    return 0;
  }
  int ReplaceFile(std::string_view path, std::string_view bytes) override {
    files_[std::string(path)] = std::string(bytes);
    return 0;
  }
  bool FileExists(std::string_view path) override { return files_.count(std::string(path)) != 0; }
  int DeleteFile(std::string_view path) override {
    return files_.erase(std::string(path)) != 0 ? 0 : error::kFileNotFound;
  }
  int ListNames(std::string_view, std::string_view, std::vector<std::string>& names) override {
    names.clear();
    return 0;
  }

 private:
  std::map<std::string, std::string> files_;
};

// Only the files are real; nothing waits or draws, and a key is always there,
// so the error handler's wait for one ends at once.
class FilesOnlyPlatform : public Display, public Keyboard, public Clock, public Speaker, public MemoryMeter {
 public:
  Platform Parts() { return Platform{*this, *this, *this, *this, files_, *this, page_}; }
  FileSystem& Files() { return files_; }

  VideoMemory& Video() override { return video_; }
  void Present() override {}
  std::optional<PcKey> ReadKeyNoWait() override { return PcKey{'\r'}; }
  LockState Locks() override { return {}; }
  void WaitForInput(double) override {}
  void WaitUntil(double) override {}
  double MonotonicSeconds() override { return 0; }
  CivilTime Now() override { return {}; }
  bool SetProgramDate(int, int, int) override { return true; }
  void Beep() override {}
  void Tone(int, double) override {}
  void PlayBackground(std::string_view) override {}
  void Silence() override {}
  MemoryFigures Figures() override { return {}; }

 private:
  VideoMemory video_;
  MemoryFiles files_;
  CodePage page_ = MakeDefaultCodePage();
};

}  // namespace travo::fuzzing
