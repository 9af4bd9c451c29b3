// User profiles edited by hand: whatever is read must survive being written
// and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/number_text.h"
#include "formats/profile_text.h"

namespace {

// The speed is kept to the seven digits every number is written with.
bool SameProfile(const travo::UserProfile& a, const travo::UserProfile& b) {
  const bool sameSpeed = travo::NumberText(static_cast<double>(a.flashSpeed)) ==
                         travo::NumberText(static_cast<double>(b.flashSpeed));
  return a.options == b.options && sameSpeed && a.listFileName == b.listFileName &&
         a.loadWordSize == b.loadWordSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  travo::UserProfile read;
  travo::ApplyProfileText(read, bytes);
  if (read.loadWordSize < 0 || read.loadWordSize > 16) std::abort();
  if (read.listFileName != travo::kNoFileName && !travo::IsListFileName(read.listFileName)) std::abort();

  const std::string written = travo::ProfileText(read);
  // Values the reader never gives, so that a field lost on the way shows.
  travo::UserProfile again;
  again.options.fill(-12345);
  again.options[0] = read.options[0];
  again.flashSpeed = -0.125f;
  again.listFileName = "lost";
  again.loadWordSize = -1;
  travo::ApplyProfileText(again, written);
  if (!SameProfile(read, again)) std::abort();
  if (travo::ProfileText(again) != written) std::abort();
  return 0;
}
