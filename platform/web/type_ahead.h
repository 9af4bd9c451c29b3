#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/keyboard.h"

namespace travo {

// The keys typed and not yet read, at most as many as a PC's keyboard buffer
// holds: a key beyond that is dropped, as the PC dropped it.
class TypeAhead {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer was full and the key is dropped.
  bool Push(PcKey key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  std::optional<PcKey> Pop() {
    if (keys_.empty()) return std::nullopt;
    PcKey key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }

 private:
  std::deque<PcKey> keys_;
};

}  // namespace travo
