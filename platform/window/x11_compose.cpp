#include "platform/window/x11_compose.h"

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

// Last and alone: Xlib's macros (None, Bool, Status) clash with common names.
#include <SDL_syswm.h>

#include <X11/Xutil.h>

namespace travo {
namespace {

// For SDL's copy of an X key press, the keysym it types at its shift level
// and group; nothing for any other event.
std::optional<std::uint32_t> KeyPressKeysym(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11 || event.syswm.msg->msg.x11.event.type != KeyPress) {
    return std::nullopt;
  }
  XKeyEvent press = event.syswm.msg->msg.x11.event.xkey;
  char text[32];
  KeySym keysym = NoSymbol;
  XLookupString(&press, text, sizeof text, &keysym, nullptr);
  return static_cast<std::uint32_t>(keysym);
}

// XMODIFIERS "@im=ibus" names a server; "@im=none" and "@im=local" name
// Xlib's own input method, as no setting does. SDL hands the keys to IBus or
// Fcitx where the desktop names one.
bool ServerInputMethodNamed() {
  for (const char* variable : {"SDL_IM_MODULE", "GTK_IM_MODULE", "QT_IM_MODULE", "IBUS_ADDRESS"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0' && std::string_view(value) != "xim") return true;
  }
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers == nullptr) return false;
  const std::string_view text(modifiers);
  const std::size_t at = text.find("@im=");
  if (at == std::string_view::npos) return false;
  const std::string_view name = text.substr(at + 4, text.find('@', at + 4) - (at + 4));
  return !name.empty() && name != "none" && name != "local";
}

}  // namespace

X11Compose::X11Compose() : composedElsewhere_(ServerInputMethodNamed()) {}

void X11Compose::Start() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool X11Compose::Drops(const SDL_Event& event, std::string& typed) {
  typed.clear();
  if (composedElsewhere_) return false;
  // The one text SDL sends with the press, after its key event.
  if (event.type == SDL_TEXTINPUT) return std::exchange(textTaken_, false);
  const auto keysym = KeyPressKeysym(event);
  if (!keysym) return false;
  // SDL sends the press's own key event and text after this copy of it.
  DeadKeys::Outcome outcome = deadKeys_.Take(*keysym);
  textTaken_ = outcome.takesText;
  typed = std::move(outcome.text);
  return false;
}

QuietComposeFile::QuietComposeFile() {
  if (ServerInputMethodNamed()) return;
  if (const char* file = std::getenv("XCOMPOSEFILE")) saved_ = file;
  ::setenv("XCOMPOSEFILE", "/dev/null", 1);
  set_ = true;
}

QuietComposeFile::~QuietComposeFile() {
  if (!set_) return;
  if (saved_) {
    ::setenv("XCOMPOSEFILE", saved_->c_str(), 1);
  } else {
    ::unsetenv("XCOMPOSEFILE");
  }
}

}  // namespace travo
