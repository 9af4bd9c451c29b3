#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/speaker.h"

namespace travo {

struct WindowOptions;
class CodePage;

// The parts that need SDL (the sound card and the desktop window) live in a
// module of their own, loaded the first time one of them is wanted, so that
// the terminal program neither waits for SDL's libraries at start nor needs
// them to run at all. This is what the module gives the program that loads it.
struct SdlModule {
  std::unique_ptr<Speaker> (*makeSpeaker)(std::function<void()> bell, std::function<void(double)> wait);
  std::unique_ptr<FrontEnd> (*openWindow)(const WindowOptions& options, const CodePage& page,
                                          std::string& problem);
};

// The function of the module that fills an SdlModule.
inline constexpr const char* kSdlModuleEntry = "TravoSdlModule";

}  // namespace travo
