#include "platform/window/dead_keys.h"

#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <xkbcommon/xkbcommon-compose.h>

#include "platform/window/input_locale.h"

namespace travo {
namespace {

constexpr const char* kSoname = "libxkbcommon.so.0";

// Dead keys, and the Compose key that starts a sequence of plain ones.
bool StartsSequence(std::uint32_t keysym) {
  return (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay) ||
         keysym == XKB_KEY_Multi_key;
}

template <typename Call>
bool Find(void* handle, const char* name, Call& call) {
  call = reinterpret_cast<Call>(::dlsym(handle, name));
  return call != nullptr;
}

}  // namespace

// libxkbcommon, loaded with the table: the window's start needs neither.
struct DeadKeys::Compose {
  ~Compose() {
    if (state != nullptr) stateUnref(state);
    if (table != nullptr) tableUnref(table);
    if (context != nullptr) contextUnref(context);
    if (handle != nullptr) ::dlclose(handle);
  }

  void* handle = nullptr;
  xkb_context* context = nullptr;
  xkb_compose_table* table = nullptr;
  xkb_compose_state* state = nullptr;
  decltype(&xkb_context_new) contextNew = nullptr;
  decltype(&xkb_context_unref) contextUnref = nullptr;
  decltype(&xkb_compose_table_new_from_locale) tableFromLocale = nullptr;
  decltype(&xkb_compose_table_unref) tableUnref = nullptr;
  decltype(&xkb_compose_state_new) stateNew = nullptr;
  decltype(&xkb_compose_state_unref) stateUnref = nullptr;
  decltype(&xkb_compose_state_feed) feed = nullptr;
  decltype(&xkb_compose_state_reset) reset = nullptr;
  decltype(&xkb_compose_state_get_status) status = nullptr;
  decltype(&xkb_compose_state_get_utf8) utf8 = nullptr;
};

DeadKeys::DeadKeys() = default;
DeadKeys::~DeadKeys() = default;

bool DeadKeys::Load() {
  if (tried_) return compose_ != nullptr;
  tried_ = true;
  auto compose = std::make_unique<Compose>();
  compose->handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (compose->handle == nullptr) {
    const char* why = ::dlerror();
    failure_ = std::string("dead keys do not compose: ") + (why != nullptr ? why : kSoname) +
               " (the package libxkbcommon0 holds it)";
    return false;
  }
  void* handle = compose->handle;
  const bool found = Find(handle, "xkb_context_new", compose->contextNew) &&
                     Find(handle, "xkb_context_unref", compose->contextUnref) &&
                     Find(handle, "xkb_compose_table_new_from_locale", compose->tableFromLocale) &&
                     Find(handle, "xkb_compose_table_unref", compose->tableUnref) &&
                     Find(handle, "xkb_compose_state_new", compose->stateNew) &&
                     Find(handle, "xkb_compose_state_unref", compose->stateUnref) &&
                     Find(handle, "xkb_compose_state_feed", compose->feed) &&
                     Find(handle, "xkb_compose_state_reset", compose->reset) &&
                     Find(handle, "xkb_compose_state_get_status", compose->status) &&
                     Find(handle, "xkb_compose_state_get_utf8", compose->utf8);
  if (!found) {
    failure_ = std::string("dead keys do not compose: ") + kSoname + " lacks a call of its compose tables";
    return false;
  }
  compose->context = compose->contextNew(XKB_CONTEXT_NO_FLAGS);
  if (compose->context != nullptr) {
    // The sequences of the locale the environment names, or of a UTF-8 one
    // where it names none, as the input method would have had them.
    const Utf8InputLocale inputLocale;
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      locale = std::getenv(name);
      if (locale != nullptr && *locale != '\0') break;
    }
    if (locale == nullptr || *locale == '\0') locale = "C";
    compose->table = compose->tableFromLocale(compose->context, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
  }
  if (compose->table != nullptr)
    compose->state = compose->stateNew(compose->table, XKB_COMPOSE_STATE_NO_FLAGS);
  if (compose->state == nullptr) {
    failure_ = "dead keys do not compose: the locale's Compose table cannot be read";
    return false;
  }
  compose_ = std::move(compose);
  return true;
}

DeadKeys::Outcome DeadKeys::Take(std::uint32_t keysym) {
  const bool composing = compose_ != nullptr && compose_->status(compose_->state) == XKB_COMPOSE_COMPOSING;
  if (!composing && !StartsSequence(keysym)) return {};
  if (!Load()) return {};
  Compose& compose = *compose_;
  if (compose.feed(compose.state, keysym) == XKB_COMPOSE_FEED_IGNORED) return {};  // Shift and the like
  Outcome outcome;
  switch (compose.status(compose.state)) {
    case XKB_COMPOSE_NOTHING: return {};
    case XKB_COMPOSE_COMPOSING: outcome.takesText = true; return outcome;
    case XKB_COMPOSE_COMPOSED: {
      char text[64] = {};
      compose.utf8(compose.state, text, sizeof text);
      outcome.text = text;
      break;
    }
    case XKB_COMPOSE_CANCELLED: break;  // a sequence no table has: the key that ends it types nothing
  }
  outcome.takesText = true;
  compose.reset(compose.state);
  return outcome;
}

}  // namespace travo
