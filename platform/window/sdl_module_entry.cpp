// The entry point of the SDL module: the only name it shows the program.
#include <memory>

#include "platform/sdl_module.h"
#include "platform/sound/sdl_speaker.h"
#include "platform/window/window_front_end.h"

namespace {

std::unique_ptr<travo::Speaker> MakeSdlSpeaker(std::function<void()> bell, std::function<void(double)> wait) {
  return std::make_unique<travo::sound::SdlSpeaker>(std::move(bell), std::move(wait));
}

std::unique_ptr<travo::FrontEnd> OpenWindowFrontEnd(const travo::WindowOptions& options,
                                                    const travo::CodePage& page, std::string& problem) {
  return travo::WindowFrontEnd::Open(options, page, problem);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void TravoSdlModule(travo::SdlModule* parts) {
  parts->makeSpeaker = MakeSdlSpeaker;
  parts->openWindow = OpenWindowFrontEnd;
}
