#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "context/window_slot.h"
#include "key/key_press.h"
#include "key/read_key.h"

namespace travo {

struct System;

// A key, or a run of keys, that a screen's key table names.
class KeyPattern {
 public:
  static constexpr KeyPattern Character(int code) { return {Kind::kCharacter, code, code}; }
  static constexpr KeyPattern Characters(int first, int last) { return {Kind::kCharacter, first, last}; }
  static constexpr KeyPattern Extended(int scan) { return {Kind::kExtended, scan, scan}; }
  static constexpr KeyPattern AnyKey() { return {Kind::kAny, 0, 0}; }

  constexpr bool Matches(const KeyPress& press) const {
    switch (kind_) {
      case Kind::kCharacter: return press.IsCharacter() && press.ascii >= first_ && press.ascii <= last_;
      case Kind::kExtended: return press.IsExtended() && press.scan >= first_ && press.scan <= last_;
      case Kind::kAny: return true;
    }
    return false;
  }

 private:
  enum class Kind : std::uint8_t { kCharacter, kExtended, kAny };
  constexpr KeyPattern(Kind kind, int first, int last) : kind_(kind), first_(first), last_(last) {}
  Kind kind_;
  int first_;
  int last_;
};

// One line of a screen's key table: the key and what the screen does with it.
template <class Action>
struct KeyBinding {
  KeyPattern key;
  Action action;
};

template <class Action, std::size_t N>
using KeyTable = std::array<KeyBinding<Action>, N>;

// What the table says of `press`: the action of the first line whose key
// matches, `otherwise` when none does. Order the lines from the narrowest.
template <class Action, std::size_t N>
constexpr Action ActionOf(const KeyTable<Action, N>& table, const KeyPress& press, Action otherwise) {
  for (const KeyBinding<Action>& line : table) {
    if (line.key.Matches(press)) return line.action;
  }
  return otherwise;
}

// Whether a key that types nothing (an alternate key of code 0) counts as a
// key: the boxes take it as an answer, the screens with tables pass over it.
enum class NothingKey : std::uint8_t { kTaken, kPassedOver };

// The one key loop of the screens: reads keys until one arrives, a hot key the
// reader served (an empty key) being none.
KeyPress WaitForKey(System& sys, KeyReaderOptions options, WindowSlot& slot, NothingKey nothing);
// For callers whose slot cannot change.
KeyPress WaitForKey(System& sys, KeyReaderOptions options, const WindowSlot& slot, NothingKey nothing);

}  // namespace travo
