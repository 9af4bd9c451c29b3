#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/scan_codes.h"
#include "platform/platform.h"
#include "platform/posix/disk_file_system.h"
#include "platform/presenting_parts.h"
#include "support/scratch_folder.h"

namespace travo {

// Thrown when the program waits and the script has nothing more to give: the
// scenario is over and the test looks at the screen (Snapshot()).
struct ScenarioEnd {};

struct SoundEvent {
  enum class Kind { kBeep, kTone, kTune } kind = Kind::kBeep;
  int frequency = 0;
  double ticks = 0;
  std::string tune;
  double at = 0;  // monotonic seconds
  // What the user saw when it began was what the program had drawn.
  bool screenShown = false;
};

struct ScriptedKey {
  PcKey key;
  LockState locks;     // Num Lock / Caps Lock seen with the key; alt comes from key.alt
  double arrival = 0;  // monotonic seconds; 0 = as soon as asked for
  // Not a key: the user asks to close the window, once the keys before it are read.
  bool closeRequest = false;
};

// A machine for tests: scripted keys, a clock that moves only when the program
// waits, a recording speaker, a real temporary folder per drive A to F. The
// screen the user sees (Presented) is the drawn one as of the last time it was
// presented, as a front end shows it.
class VirtualPlatform : public Display,
                        public Keyboard,
                        public Clock,
                        public Speaker,
                        public FileSystem,
                        public MemoryMeter {
 public:
  VirtualPlatform();
  ~VirtualPlatform() override;
  VirtualPlatform(const VirtualPlatform&) = delete;
  VirtualPlatform& operator=(const VirtualPlatform&) = delete;

  // Every part of the machine is this one object, its speaker and files
  // presenting the screen first as a real machine's do.
  Platform Parts() {
    return Platform{*this, *this, *this, presentingSpeaker_, presentingFiles_, *this, page_};
  }

  // --- Display
  VideoMemory& Video() override { return video_; }
  void Present() override { presented_ = video_; }
  const VideoMemory& Presented() const { return presented_; }
  // --- Keyboard
  std::optional<PcKey> ReadKeyNoWait() override;
  LockState Locks() override { return locks_; }
  void WaitForInput(double deadline) override;
  void WaitForInputOrClose(double deadline) override;
  void WaitUntil(double deadline) override;
  bool CloseRequested() override;
  bool TakeCloseRequest() override;
  // --- Clock
  double MonotonicSeconds() override { return now_; }
  CivilTime Now() override;
  bool SetProgramDate(int year, int month, int day) override;
  // --- Speaker
  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override {}
  // --- Files: the drive folders, or the file system a test put in their place.
  int ReadFile(std::string_view path, std::string& bytes) override { return Files().ReadFile(path, bytes); }
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override {
    return Files().ReadBlocks(path, blockLength, take);
  }
  int ReplaceFile(std::string_view path, std::string_view bytes) override {
    return Files().ReplaceFile(path, bytes);
  }
  int PlaceNewFile(std::string_view path, std::string_view bytes) override {
    return Files().PlaceNewFile(path, bytes);
  }
  bool FileExists(std::string_view path) override { return Files().FileExists(path); }
  int CreateNewFile(std::string_view path) override { return Files().CreateNewFile(path); }
  int DeleteFile(std::string_view path) override { return Files().DeleteFile(path); }
  int ListNames(std::string_view drive, std::string_view extension,
                std::vector<std::string>& names) override {
    return Files().ListNames(drive, extension, names);
  }
  // --- Memory figures
  MemoryFigures Figures() override { return memory_; }
  void NoteStackDepth() override { ++stackNotes_; }

  // --- Script
  void Type(std::string_view characters);  // one key per byte
  void TypeAt(double arrival, std::string_view characters);
  void Press(PcKey key);
  void PressAt(double arrival, PcKey key);
  void Push(ScriptedKey key);
  // A close request of the window, in its place among the keys.
  void RequestClose(double arrival = 0);
  // Close requests the program has taken so far.
  int CloseRequestsTaken() const { return closeRequestsTaken_; }
  std::size_t PendingKeys() const { return script_.size(); }
  // Called when the script is empty and the program waits; it may push more
  // keys (looking at the screen first). Returning false ends the scenario.
  void OnScriptEmpty(std::function<bool(VirtualPlatform&)> hook) { hook_ = std::move(hook); }
  // Called whenever the program waits (WaitForInput, WaitUntil), with the
  // screen as the user would see it at that moment.
  void OnWait(std::function<void(VirtualPlatform&)> observer) { observer_ = std::move(observer); }
  // Called as each sound begins, after it is recorded.
  void OnSound(std::function<void(VirtualPlatform&, const SoundEvent&)> observer) {
    soundObserver_ = std::move(observer);
  }
  // Virtual seconds the program may go on waiting once the script is empty.
  void SetIdleLimit(double seconds) { idleLimit_ = seconds; }
  void SetLocks(LockState locks) { locks_ = locks; }
  // True while the program waits for a key or a close request: the key
  // reader's poll, the one place where hot keys are served; false for raw
  // waits such as a notice.
  bool WaitingInKeyReader() const { return waitInKeyReader_; }

  // --- Clock: the wall clock at monotonic time 0.
  void SetClock(int year, int month, int day, int hour, int minute, double second);
  void Advance(double seconds) { now_ += seconds; }

  // --- Machine
  void SetMemory(MemoryFigures figures) { memory_ = figures; }
  void SetFreeTableSpace(std::int64_t bytes) { memory_.freeTableSpace = bytes; }
  // The machine's code page (437 until set); a system made before sees it too.
  void SetCodePage(CodePage page) { page_ = std::move(page); }
  // How often the program told the memory meter how deep its stack was.
  int StackNotes() const { return stackNotes_; }
  void UseFileSystem(FileSystem* files) { fileOverride_ = files; }
  FileSystem& Files() { return fileOverride_ ? *fileOverride_ : *disk_; }
  DiskFileSystem& Disk() { return *disk_; }
  std::filesystem::path DriveFolder(char letter) const;
  // Drops a drive's folder so that it is not ready.
  void RemoveDrive(char letter);

  const std::vector<SoundEvent>& Sounds() const { return sounds_; }
  int BeepCount() const;
  // The screen as it was when the scenario ended (or now, if it has not).
  const VideoMemory& Snapshot() const { return ended_ ? snapshot_ : video_; }
  bool Ended() const { return ended_; }

 private:
  bool KeyReady() const;
  // Moves a close request that has come to the front of the script into the pending one.
  void AdmitCloseRequests();
  void Wait(double deadline, bool endOnClose);
  [[noreturn]] void EndScenario();
  bool RefillScript();
  void RecordSound(SoundEvent event);
  // Lets virtual time pass without presenting: a speaker's own wait.
  void Hold(double deadline);

  VideoMemory video_;
  VideoMemory presented_;
  VideoMemory snapshot_;
  bool ended_ = false;
  std::deque<ScriptedKey> script_;
  std::function<bool(VirtualPlatform&)> hook_;
  std::function<void(VirtualPlatform&)> observer_;
  std::function<void(VirtualPlatform&, const SoundEvent&)> soundObserver_;
  double idleLimit_ = 5;
  double idleWaited_ = 0;
  LockState locks_;
  bool waitInKeyReader_ = false;
  bool closePending_ = false;
  int closeRequestsTaken_ = 0;
  double now_ = 0;
  double clockStart_ = 0;  // seconds since 1970 of monotonic 0, local time
  long long dateOffsetDays_ = 0;
  std::vector<SoundEvent> sounds_;
  MemoryFigures memory_{100000, 60000, 500000};
  CodePage page_ = MakeDefaultCodePage();
  int stackNotes_ = 0;
  // Holds the drives; it goes last.
  ScratchFolder scratch_;
  std::filesystem::path root_;
  std::unique_ptr<DiskFileSystem> disk_;
  FileSystem* fileOverride_ = nullptr;
  PresentingSpeaker presentingSpeaker_{*this, *this};
  PresentingFileSystem presentingFiles_{*this, *this};
};

// Key builders for scripts.
namespace keys {
PcKey Char(char c);
PcKey Scan(int scan);
PcKey Alt(int scan);
inline constexpr PcKey kEnter{key::kEnter};
inline constexpr PcKey kEsc{key::kEsc};
inline constexpr PcKey kBackspace{key::kBackspace};
}  // namespace keys

}  // namespace travo
