#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace travo {

// Turns the bytes a terminal sends into keys in their PC form. Pure: the
// caller feeds bytes with the monotonic time they arrived and asks for keys.
class KeyDecoder {
 public:
  // Typed characters become the bytes of `page`, which must outlive the decoder.
  explicit KeyDecoder(const CodePage& page) : page_(page) {}

  // An Esc with nothing after it for this long is the Esc key itself, not the
  // start of a sequence or an Alt prefix.
  static constexpr double kEscapeDelay = 0.025;
  // Keys held at most, as in a PC's keyboard buffer: those that come while it
  // is full are lost.
  static constexpr std::size_t kTypeAhead = 15;

  void Feed(std::string_view bytes, double now);
  // The next key complete at `now`, bytes held back past the delay included.
  std::optional<PcKey> Next(double now);
  bool HasKey(double now);
  // When held-back bytes turn into a key (or are dropped) if nothing follows.
  std::optional<double> Deadline() const;
  std::size_t KeysWaiting() const { return keys_.size(); }
  // Forgets every key after the first `count`, and the bytes held back.
  void DropKeysAfter(std::size_t count);

 private:
  void Decode(bool timedOut);

  const CodePage& page_;
  std::string pending_;
  bool skippingSequence_ = false;
  double lastByteTime_ = 0;
  std::deque<PcKey> keys_;
  // The character of the last key queued, while it is still queued: a
  // combining mark that follows composes with it.
  char32_t lastCharacter_ = 0;
};

}  // namespace travo
