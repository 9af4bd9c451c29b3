#pragma once

#include <memory>

#include "platform/front_end.h"
#include "platform/platform.h"
#include "platform/posix/disk_file_system.h"
#include "platform/posix/process_memory.h"
#include "platform/posix/system_clock.h"
#include "platform/presenting_parts.h"

namespace travo {

// A whole machine around a front end: the machine's clock, memory figures
// and `drives`, and the speaker (the sound card, or the front end's bell).
// The screen is presented before every sound and every file operation. The
// front end must outlive it.
class Machine {
 public:
  // `page` is the machine's code page, made once at start-up; it must outlive
  // the machine.
  Machine(FrontEnd& frontEnd, bool soundWanted, DiskFileSystem drives, const CodePage& page);
  // The drives of the environment.
  Machine(FrontEnd& frontEnd, bool soundWanted, const CodePage& page);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Platform Parts();

 private:
  FrontEnd& frontEnd_;
  const CodePage& page_;
  ProcessMemory memory_;
  SystemClock clock_;
  DiskFileSystem files_;
  std::unique_ptr<Speaker> speaker_;
  PresentingSpeaker presentingSpeaker_;
  PresentingFileSystem presentingFiles_;
};

}  // namespace travo
