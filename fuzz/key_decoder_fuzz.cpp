// Whatever a terminal sends, in whatever pieces and at whatever pace.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace {

void Drain(travo::KeyDecoder& decoder, double now) {
  while (auto key = decoder.Next(now)) {
    // A character of a code other than 0, or an extended key of a scan code other than 0.
    if ((key->code != 0) == (key->scan != 0)) std::abort();
  }
}

}  // namespace

// Each piece is a control byte, then the bytes it announces: the low four
// bits give the length less one, the high four the pause before it in steps
// of 1/128 s, so pauses fall on both sides of the Esc delay and the times
// add up exactly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const travo::CodePage page = travo::MakeDefaultCodePage();
  travo::KeyDecoder decoder(page);
  double now = 0;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    now += (control >> 4) / 128.0;
    const std::size_t length = std::min<std::size_t>((control & 15u) + 1u, size - at);
    Drain(decoder, now);
    // Held-back bytes whose time has come are a key or gone by now.
    if (auto deadline = decoder.Deadline(); deadline && *deadline <= now) std::abort();
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    if (decoder.KeysWaiting() > travo::KeyDecoder::kTypeAhead) std::abort();
    at += length;
    Drain(decoder, now);
  }
  now += 1.0;
  Drain(decoder, now);
  if (decoder.Deadline() || decoder.HasKey(now)) std::abort();
  return 0;
}
