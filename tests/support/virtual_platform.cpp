#include "support/virtual_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/civil_date.h"

namespace travo {

VirtualPlatform::VirtualPlatform() : scratch_("travo-vp"), root_(scratch_.Path()) {
  std::array<std::string, 6> folders;
  for (int i = 0; i < 6; ++i) {
    auto folder = root_ / std::string(1, static_cast<char>('A' + i));
    std::filesystem::create_directories(folder);
    folders[i] = folder.string();
  }
  disk_ = std::make_unique<DiskFileSystem>(folders, 'C');
  SetClock(2026, 12, 22, 10, 24, 0);
}

VirtualPlatform::~VirtualPlatform() = default;

std::filesystem::path VirtualPlatform::DriveFolder(char letter) const {
  return root_ / std::string(1, letter);
}

void VirtualPlatform::RemoveDrive(char letter) {
  std::error_code ignored;
  std::filesystem::remove_all(DriveFolder(letter), ignored);
}

void VirtualPlatform::SetClock(int year, int month, int day, int hour, int minute, double second) {
  clockStart_ = static_cast<double>(DaysFromCivil(year, month, day)) * 86400.0 + hour * 3600.0 +
                minute * 60.0 + second - now_;
  dateOffsetDays_ = 0;
}

CivilTime VirtualPlatform::Now() {
  double total = clockStart_ + now_;
  long long days = static_cast<long long>(std::floor(total / 86400.0));
  double sinceMidnight = total - static_cast<double>(days) * 86400.0;
  days += dateOffsetDays_;
  CivilDate date = CivilFromDays(days);
  CivilTime t;
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  int whole = static_cast<int>(sinceMidnight);
  t.hour = whole / 3600;
  t.minute = whole / 60 % 60;
  t.second = whole % 60;
  t.weekday = WeekdayFromDays(days);
  t.secondsSinceMidnight = sinceMidnight;
  return t;
}

bool VirtualPlatform::SetProgramDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  double total = clockStart_ + now_;
  long long today = static_cast<long long>(std::floor(total / 86400.0));
  dateOffsetDays_ = DaysFromCivil(year, month, day) - today;
  return true;
}

void VirtualPlatform::Type(std::string_view characters) {
  for (char c : characters) Press(keys::Char(c));
}

void VirtualPlatform::TypeAt(double arrival, std::string_view characters) {
  for (char c : characters) PressAt(arrival, keys::Char(c));
}

void VirtualPlatform::Press(PcKey key) { Push(ScriptedKey{std::move(key), locks_, 0}); }

void VirtualPlatform::PressAt(double arrival, PcKey key) {
  Push(ScriptedKey{std::move(key), locks_, arrival});
}

void VirtualPlatform::Push(ScriptedKey key) {
  ended_ = false;
  script_.push_back(std::move(key));
}

void VirtualPlatform::RequestClose(double arrival) { Push(ScriptedKey{PcKey{}, locks_, arrival, true}); }

bool VirtualPlatform::KeyReady() const { return !script_.empty() && script_.front().arrival <= now_; }

void VirtualPlatform::AdmitCloseRequests() {
  while (KeyReady() && script_.front().closeRequest) {
    script_.pop_front();
    closePending_ = true;
    idleWaited_ = 0;
  }
}

bool VirtualPlatform::CloseRequested() {
  AdmitCloseRequests();
  return closePending_;
}

bool VirtualPlatform::TakeCloseRequest() {
  if (!CloseRequested()) return false;
  closePending_ = false;
  ++closeRequestsTaken_;
  return true;
}

std::optional<PcKey> VirtualPlatform::ReadKeyNoWait() {
  Present();
  AdmitCloseRequests();
  if (!KeyReady()) return std::nullopt;
  ScriptedKey next = std::move(script_.front());
  script_.pop_front();
  locks_.numLock = next.locks.numLock;
  locks_.capsLock = next.locks.capsLock;
  idleWaited_ = 0;
  return next.key;
}

void VirtualPlatform::EndScenario() {
  snapshot_ = video_;
  ended_ = true;
  throw ScenarioEnd{};
}

bool VirtualPlatform::RefillScript() {
  if (!script_.empty()) return true;
  if (hook_ && hook_(*this) && !script_.empty()) return true;
  return false;
}

void VirtualPlatform::WaitForInput(double deadline) { Wait(deadline, false); }

void VirtualPlatform::WaitForInputOrClose(double deadline) { Wait(deadline, true); }

void VirtualPlatform::Wait(double deadline, bool endOnClose) {
  Present();
  waitInKeyReader_ = endOnClose;
  if (observer_) observer_(*this);
  AdmitCloseRequests();
  if (KeyReady() || (closePending_ && waitInKeyReader_)) return;
  if (!RefillScript()) {
    double step = deadline > now_ ? deadline - now_ : 0;
    idleWaited_ += step;
    if (idleWaited_ > idleLimit_) EndScenario();
    now_ = std::max(now_, deadline);
    return;
  }
  if (KeyReady()) return;
  now_ = std::max(now_, std::min(deadline, script_.front().arrival));
}

void VirtualPlatform::WaitUntil(double deadline) {
  Present();
  Hold(deadline);
}

void VirtualPlatform::Hold(double deadline) {
  if (observer_) observer_(*this);
  now_ = std::max(now_, deadline);
}

void VirtualPlatform::RecordSound(SoundEvent event) {
  event.at = now_;
  event.screenShown = presented_ == video_;
  sounds_.push_back(std::move(event));
  if (soundObserver_) soundObserver_(*this, sounds_.back());
}

void VirtualPlatform::Beep() { RecordSound({SoundEvent::Kind::kBeep, 0, 0, "", 0}); }

void VirtualPlatform::Tone(int frequency, double ticks) {
  RecordSound({SoundEvent::Kind::kTone, frequency, ticks, "", 0});
  Hold(now_ + ticks / kTicksPerSecond);
}

void VirtualPlatform::PlayBackground(std::string_view tune) {
  RecordSound({SoundEvent::Kind::kTune, 0, 0, std::string(tune), 0});
}

int VirtualPlatform::BeepCount() const {
  int count = 0;
  for (const auto& s : sounds_) count += s.kind == SoundEvent::Kind::kBeep ? 1 : 0;
  return count;
}

namespace keys {

PcKey Char(char c) { return PcKey{static_cast<std::uint8_t>(c)}; }
PcKey Scan(int scan) { return PcKey{0, static_cast<std::uint8_t>(scan)}; }
PcKey Alt(int scan) { return PcKey{0, static_cast<std::uint8_t>(scan), true}; }

}  // namespace keys

}  // namespace travo
