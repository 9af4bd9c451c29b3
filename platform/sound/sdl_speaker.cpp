#include "platform/sound/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/sound/quiet_standard_error.h"

namespace travo::sound {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start, Clock::time_point now) {
  return std::chrono::duration<double>(now - start).count();
}

Clock::duration DurationOf(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// How far the device may fall behind the clock before it counts as stalled
// and what it still holds is dropped: a device that starts late, a loaded machine.
constexpr double kStallSlackSeconds = 0.5;
// How long the speaker's end waits for its device thread, which may be stuck
// in a driver that never returns.
constexpr auto kStopBound = std::chrono::milliseconds(1000);
// At the speaker's end, a sound due to end this soon is played out.
constexpr auto kDrainBound = std::chrono::milliseconds(100);

}  // namespace

struct SdlSpeaker::Card {
  enum class Device { kClosed, kOpening, kOpen, kClosing, kMissing };

  explicit Card(double restSeconds)
      : wave(kSampleRate, kAmplitude), rest(DurationOf(std::max(restSeconds, 0.0))) {}

  static void Callback(void* card, std::uint8_t* stream, int bytes) {
    static_cast<Card*>(card)->FillDevice(stream, bytes);
  }
  void FillDevice(std::uint8_t* stream, int bytes);
  // The device thread: opens the device when asked, closes it after its rest.
  void Run();
  bool OpenDevice();
  void CloseDevice();

  mutable std::mutex mutex;
  std::condition_variable changed;  // the device's state, the wave going idle, stop
  Device device = Device::kClosed;
  bool stop = false;
  bool finished = false;       // the device thread has ended
  bool gaveUpOpening = false;  // a sound stopped waiting for this opening
  std::string failure;
  SquareWave wave;
  Clock::duration rest;
  Clock::time_point scheduleEnd{};  // when everything queued ends, by the clock
  std::uint64_t timedTicket = 0;
  Clock::time_point timedCall;
  ToneTiming timing;

  // The device thread's own.
  std::uint32_t deviceId = 0;
  // The audio callback's own.
  std::vector<std::int16_t> scratch;
};

void SdlSpeaker::Card::FillDevice(std::uint8_t* stream, int bytes) {
  const std::size_t count = static_cast<std::size_t>(bytes > 0 ? bytes : 0) / sizeof(std::int16_t);
  if (scratch.size() < count) scratch.resize(count);
  bool wentIdle = false;
  {
    std::lock_guard lock(mutex);
    const bool idleBefore = wave.Idle();
    wave.Fill(std::span(scratch.data(), count));
    wentIdle = !idleBefore && wave.Idle();
    if (timedTicket != 0) {
      const Clock::time_point now = Clock::now();
      if (timing.firstSample < 0 && wave.StartedThrough() >= timedTicket) {
        timing.firstSample = SecondsSince(timedCall, now);
      }
      if (timing.lastSample < 0 && wave.SoundedThrough() >= timedTicket) {
        timing.lastSample = SecondsSince(timedCall, now);
      }
    }
  }
  std::memcpy(stream, scratch.data(), count * sizeof(std::int16_t));
  if (wentIdle) changed.notify_all();
}

bool SdlSpeaker::Card::OpenDevice() {
  // The terminal front end handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "travo");
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio: ") + SDL_GetError();
  } else {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &Card::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts, so the wave is made at one rate.
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (deviceId == 0) {
      why = std::string("no audio device: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      // The device opens paused: the callback has not run yet.
      scratch.resize(obtained.samples > 0 ? obtained.samples : kBufferSamples);
      SDL_PauseAudioDevice(deviceId, 0);
      return true;
    }
  }
  std::lock_guard lock(mutex);
  failure = why;
  return false;
}

void SdlSpeaker::Card::CloseDevice() {
  SDL_CloseAudioDevice(deviceId);
  deviceId = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Card::Run() {
  std::unique_lock lock(mutex);
  while (!stop) {
    if (device == Device::kOpening) {
      lock.unlock();
      const bool opened = OpenDevice();
      lock.lock();
      device = opened ? Device::kOpen : Device::kMissing;
      scheduleEnd = std::max(scheduleEnd, Clock::now());
      changed.notify_all();
    } else if (device == Device::kOpen) {
      const Clock::time_point restEnd = scheduleEnd + rest;
      if (Clock::now() < restEnd) {
        changed.wait_until(lock, restEnd);
        continue;
      }
      // Nothing has sounded for the rest: no stream of silence while idle.
      device = Device::kClosing;
      lock.unlock();
      CloseDevice();
      lock.lock();
      wave.Clear();  // what a stalled device left
      device = Device::kClosed;
      changed.notify_all();
    } else {
      changed.wait(lock);
    }
  }
  if (device == Device::kOpen) {
    // What should have sounded by the clock may still be in the device's
    // buffers: let it finish; what is still to come fades out.
    if (scheduleEnd <= Clock::now() + kDrainBound) {
      changed.wait_for(lock, kDrainBound + kDrainBound, [this] { return wave.Idle(); });
    }
    const bool sounding = !wave.Idle();
    wave.Stop();
    if (sounding) {
      // Let the fade-out and the buffer holding it reach the device before it goes.
      changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return wave.Idle(); });
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 * kBufferSamples / kSampleRate + 1));
      lock.lock();
    }
    lock.unlock();
    CloseDevice();
    lock.lock();
    device = Device::kClosed;
  }
  // SDL frees what it keeps for a thread only for threads of its own.
  SDL_TLSCleanup();
  finished = true;
  changed.notify_all();
}

SdlSpeaker::SdlSpeaker(std::function<void()> bell, std::function<void(double)> wait, double restSeconds)
    : fallback_(std::move(bell), wait), wait_(std::move(wait)), card_(std::make_shared<Card>(restSeconds)) {
  music_.background = true;
  deviceThread_ = std::thread([card = card_] { card->Run(); });
}

SdlSpeaker::~SdlSpeaker() {
  bool finished = false;
  {
    std::unique_lock lock(card_->mutex);
    card_->stop = true;
    card_->changed.notify_all();
    finished = card_->changed.wait_for(lock, kStopBound, [this] { return card_->finished; });
  }
  // A thread stuck in a driver keeps the card alive and ends with the process.
  if (finished) {
    deviceThread_.join();
  } else {
    deviceThread_.detach();
  }
}

bool SdlSpeaker::Ready() {
  Card& card = *card_;
  std::unique_lock lock(card.mutex);
  using Device = Card::Device;
  if (card.device == Device::kOpen) return true;
  if (card.device == Device::kMissing) return false;
  if (card.device == Device::kOpening && card.gaveUpOpening) return false;
  // The sound libraries under SDL (ALSA above all) print their complaints on
  // the terminal's screen while a device opens.
  QuietStandardError quiet;
  const Clock::time_point bound = Clock::now() + DurationOf(kOpenBoundSeconds);
  for (;;) {
    if (card.device == Device::kClosed) {
      card.device = Device::kOpening;
      card.gaveUpOpening = false;
      card.changed.notify_all();
    }
    if (card.device == Device::kOpen || card.device == Device::kMissing) break;
    if (card.changed.wait_until(lock, bound) == std::cv_status::timeout &&
        (card.device == Device::kOpening || card.device == Device::kClosing)) {
      card.gaveUpOpening = true;
      return false;
    }
  }
  return card.device == Device::kOpen;
}

bool SdlSpeaker::Open(std::string* why) {
  const bool open = Ready();
  if (why) {
    std::lock_guard lock(card_->mutex);
    *why = open                      ? ""
           : !card_->failure.empty() ? card_->failure
                                     : "the audio device did not open within a second";
  }
  return open;
}

bool SdlSpeaker::DeviceOpen() const {
  std::lock_guard lock(card_->mutex);
  return card_->device == Card::Device::kOpen;
}

std::uint64_t SdlSpeaker::QueueNote(const Note& note, Clock::time_point& soundEnd) {
  Card& card = *card_;
  const Clock::time_point now = Clock::now();
  card.scheduleEnd = std::max(card.scheduleEnd, now);
  // A device far behind the clock has stalled: it must not hold every later
  // sound behind what it still has.
  if (card.wave.QueuedSeconds() > SecondsSince(now, card.scheduleEnd) + kStallSlackSeconds) card.wave.Stop();
  const std::uint64_t ticket = card.wave.Queue(note);
  if (ticket == 0) return 0;
  soundEnd = card.scheduleEnd + DurationOf(note.soundSeconds);
  card.scheduleEnd = soundEnd + DurationOf(note.silentSeconds);
  return ticket;
}

void SdlSpeaker::HoldUntil(Clock::time_point end) {
  const double seconds = SecondsSince(Clock::now(), end);
  if (seconds <= 0) return;
  if (wait_) {
    wait_(seconds);
  } else {
    std::this_thread::sleep_until(end);
  }
}

void SdlSpeaker::Beep() {
  if (!Ready()) {
    fallback_.Beep();
    return;
  }
  Clock::time_point end;
  {
    std::lock_guard lock(card_->mutex);
    if (QueueNote(BeepNote(), end) == 0) return;
  }
  HoldUntil(end);
}

void SdlSpeaker::Tone(int frequency, double ticks) {
  const Note note = ToneNote(frequency, ticks);
  if (note.soundSeconds <= 0) return;
  if (!Ready()) {
    fallback_.Tone(frequency, ticks);
    return;
  }
  const Clock::time_point called = Clock::now();
  Clock::time_point end;
  {
    std::lock_guard lock(card_->mutex);
    const std::uint64_t ticket = QueueNote(note, end);
    if (ticket == 0) return;
    card_->timedTicket = ticket;
    card_->timedCall = called;
    card_->timing = {};
  }
  HoldUntil(end);
  std::lock_guard lock(card_->mutex);
  card_->timing.returned = SecondsSince(called, Clock::now());
}

void SdlSpeaker::PlayBackground(std::string_view tune) {
  if (!Ready()) {
    fallback_.PlayBackground(tune);
    return;
  }
  const MusicMacro macro = ParseMusicMacro(tune, music_);
  music_ = macro.state;
  bool queued = false;
  Clock::time_point end;
  {
    std::lock_guard lock(card_->mutex);
    for (const Note& note : macro.notes) {
      Clock::time_point noteEnd;
      if (QueueNote(note, noteEnd) == 0) continue;
      end = noteEnd;
      queued = true;
    }
  }
  if (!music_.background && queued) HoldUntil(end);
}

void SdlSpeaker::Silence() {
  std::lock_guard lock(card_->mutex);
  if (card_->device != Card::Device::kOpen) return;
  card_->wave.Stop();
  card_->scheduleEnd = std::min(card_->scheduleEnd, Clock::now());
}

SdlSpeaker::ToneTiming SdlSpeaker::LastToneTiming() const {
  std::lock_guard lock(card_->mutex);
  return card_->timing;
}

}  // namespace travo::sound
