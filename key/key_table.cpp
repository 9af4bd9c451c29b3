#include "key/key_table.h"

namespace travo {

namespace {

bool Arrived(const KeyPress& press, NothingKey nothing) {
  if (nothing == NothingKey::kTaken) return !press.Empty();
  return press.ascii != 0 || press.scan != 0;
}

}  // namespace

KeyPress WaitForKey(System& sys, KeyReaderOptions options, WindowSlot& slot, NothingKey nothing) {
  KeyPress press;
  while (!Arrived(press, nothing)) press = ReadKey(sys, options, slot);
  return press;
}

KeyPress WaitForKey(System& sys, KeyReaderOptions options, const WindowSlot& slot, NothingKey nothing) {
  KeyPress press;
  while (!Arrived(press, nothing)) press = ReadKey(sys, options, slot);
  return press;
}

}  // namespace travo
