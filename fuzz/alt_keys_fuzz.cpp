// Alternate-key files edited by hand.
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
#include "travo/alt_keys.h"
#include "travo/error_handler.h"
#include "travo/system.h"

namespace {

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

// A key is always there, so the error handler's wait for one ends at once.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilesOnlyPlatform machine;
  machine.Files().ReplaceFile("KEYS.ALT", bytes);
  travo::System sys(machine);
  travo::ProgramState& state = sys.state;
  state.altFileNames[2] = "KEYS";
  state.altFileCount = 2;
  state.options[8] = 2;
  // A table in force before: a failed load must not leave it half replaced.
  state.altKeyCount = 20;
  for (auto& entry : state.altKeyTable) entry = {300, 300};
  bool failed = false;
  try {
    travo::LoadAltKeyTable(sys);
  } catch (const travo::BackToMainMenu&) {
    failed = true;
  }
  if (state.altKeyCount < 0 || state.altKeyCount > 20) std::abort();
  if (failed && state.altKeyCount != 0) std::abort();
  for (int i = 1; i <= state.altKeyCount; ++i) {
    const travo::AltKeyEntry& entry = state.altKeyTable[static_cast<std::size_t>(i)];
    if (entry.scan < 0 || entry.scan > 255 || entry.code < 0 || entry.code > 255) std::abort();
  }
  return 0;
}
