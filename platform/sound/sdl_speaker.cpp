#include "platform/sound/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <span>
#include <thread>
#include <utility>

#include "platform/sound/quiet_standard_error.h"

namespace travo::sound {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start, Clock::time_point now) {
  return std::chrono::duration<double>(now - start).count();
}

// How much later than its queued length a sound may finish before the device
// counts as stalled: a device that starts late, a loaded machine.
constexpr auto kStallSlack = std::chrono::milliseconds(500);

}  // namespace

SdlSpeaker::SdlSpeaker(std::function<void()> bell, std::function<void(double)> wait)
    : fallback_(std::move(bell), std::move(wait)), wave_(kSampleRate, kAmplitude) {
  music_.background = true;
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != Device::kOpen) return;
  {
    std::unique_lock lock(mutex_);
    const bool sounding = !wave_.Idle();
    wave_.Stop();
    if (sounding) {
      // Let the fade-out and the buffer holding it reach the device before it goes.
      played_.wait_for(lock, std::chrono::milliseconds(100), [this] { return wave_.Idle(); });
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 * kBufferSamples / kSampleRate + 1));
    }
  }
  SDL_CloseAudioDevice(deviceId_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::Open(std::string* why) {
  if (device_ == Device::kUnopened) {
    QuietStandardError quiet;
    // The terminal front end handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "travo");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = std::string("no audio: ") + SDL_GetError();
      device_ = Device::kMissing;
    } else {
      SDL_AudioSpec wanted{};
      wanted.freq = kSampleRate;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = 1;
      wanted.samples = kBufferSamples;
      wanted.callback = &SdlSpeaker::Callback;
      wanted.userdata = this;
      SDL_AudioSpec obtained{};
      // No changes allowed: SDL converts, so the wave is made at one rate.
      deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
      if (deviceId_ == 0) {
        failure_ = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = Device::kMissing;
      } else {
        scratch_.resize(obtained.samples > 0 ? obtained.samples : kBufferSamples);
        device_ = Device::kOpen;
        SDL_PauseAudioDevice(deviceId_, 0);
      }
    }
  }
  if (why) *why = failure_;
  return device_ == Device::kOpen;
}

bool SdlSpeaker::Ready() { return device_ == Device::kOpen || (device_ == Device::kUnopened && Open()); }

void SdlSpeaker::Callback(void* speaker, std::uint8_t* stream, int bytes) {
  static_cast<SdlSpeaker*>(speaker)->FillDevice(stream, bytes);
}

void SdlSpeaker::FillDevice(std::uint8_t* stream, int bytes) {
  const std::size_t count = static_cast<std::size_t>(bytes > 0 ? bytes : 0) / sizeof(std::int16_t);
  if (scratch_.size() < count) scratch_.resize(count);
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    const std::uint64_t soundedBefore = wave_.SoundedThrough();
    const bool idleBefore = wave_.Idle();
    wave_.Fill(std::span(scratch_.data(), count));
    changed = wave_.SoundedThrough() != soundedBefore || wave_.Idle() != idleBefore;
    if (timedTicket_ != 0) {
      const Clock::time_point now = Clock::now();
      if (timing_.firstSample < 0 && wave_.StartedThrough() >= timedTicket_) {
        timing_.firstSample = SecondsSince(timedCall_, now);
      }
      if (timing_.lastSample < 0 && wave_.SoundedThrough() >= timedTicket_) {
        timing_.lastSample = SecondsSince(timedCall_, now);
      }
    }
  }
  std::memcpy(stream, scratch_.data(), count * sizeof(std::int16_t));
  if (changed) played_.notify_all();
}

void SdlSpeaker::WaitUntilSounded(std::uint64_t ticket, std::unique_lock<std::mutex>& lock) {
  const auto queued =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wave_.QueuedSeconds()));
  const bool sounded = played_.wait_until(lock, Clock::now() + queued + kStallSlack,
                                          [this, ticket] { return wave_.SoundedThrough() >= ticket; });
  // A stalled device should not hold every later sound behind this one.
  if (!sounded) wave_.Stop();
}

void SdlSpeaker::Beep() {
  if (!Ready()) {
    fallback_.Beep();
    return;
  }
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = wave_.Queue(BeepNote());
  if (ticket != 0) WaitUntilSounded(ticket, lock);
}

void SdlSpeaker::Tone(int frequency, double ticks) {
  const Note note = ToneNote(frequency, ticks);
  if (note.soundSeconds <= 0) return;
  if (!Ready()) {
    fallback_.Tone(frequency, ticks);
    return;
  }
  const Clock::time_point called = Clock::now();
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = wave_.Queue(note);
  if (ticket == 0) return;
  timedTicket_ = ticket;
  timedCall_ = called;
  timing_ = {};
  WaitUntilSounded(ticket, lock);
  timing_.returned = SecondsSince(called, Clock::now());
}

void SdlSpeaker::PlayBackground(std::string_view tune) {
  if (!Ready()) {
    fallback_.PlayBackground(tune);
    return;
  }
  const MusicMacro macro = ParseMusicMacro(tune, music_);
  music_ = macro.state;
  std::unique_lock lock(mutex_);
  std::uint64_t last = 0;
  for (const Note& note : macro.notes) {
    const std::uint64_t ticket = wave_.Queue(note);
    if (ticket != 0) last = ticket;
  }
  if (!music_.background && last != 0) WaitUntilSounded(last, lock);
}

void SdlSpeaker::Silence() {
  if (device_ != Device::kOpen) return;
  std::lock_guard lock(mutex_);
  wave_.Stop();
}

SdlSpeaker::ToneTiming SdlSpeaker::LastToneTiming() const {
  std::lock_guard lock(mutex_);
  return timing_;
}

}  // namespace travo::sound
