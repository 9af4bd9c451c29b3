#include "platform/terminal/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <utility>
#include <vector>

namespace travo {

namespace {

// Whatever ends the program: the terminal is given back first.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default is to end the process (the real-time ones
// are added at run time). One the program was started ignoring, or that it
// ignores itself (SIGXFSZ, so that a save past ulimit -f fails instead), stays
// ignored.
constexpr int kMoreEndingSignals[] = {
    SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPIPE, SIGTRAP, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Room for the ending handler after the stack has overflowed.
constexpr std::size_t kLeastSignalStack = 64 * 1024;

struct Sequence {
  char bytes[512];
  std::size_t length = 0;
};

}  // namespace

// Everything a signal handler may touch: fixed-size, filled in beforehand.
struct RestoreState {
  int fd = -1;
  termios original{};
  termios program{};
  bool haveOriginal = false;
  std::atomic<bool> haveProgram{false};
  // Two copies of each sequence, so a handler never reads one half written.
  Sequence leave[2];
  Sequence enter[2];
  std::atomic<int> leaveIndex{0};
  std::atomic<int> enterIndex{0};
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  // The signals handled, each with the action it had before.
  std::vector<std::pair<int, struct sigaction>> previous;
  std::vector<char> signalStack;
  stack_t previousStack{};
  bool haveSignalStack = false;
};

namespace {

// The one piece of process-wide state: signal handlers cannot be given a context.
std::atomic<RestoreState*> activeState{nullptr};

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void LeaveTerminal(RestoreState& state) {
  const Sequence& leave = state.leave[state.leaveIndex.load()];
  WriteAll(state.fd, leave.bytes, leave.length);
  if (state.haveOriginal) ::tcsetattr(state.fd, TCSADRAIN, &state.original);
}

void EnterTerminal(RestoreState& state) {
  if (state.haveProgram.load()) ::tcsetattr(state.fd, TCSADRAIN, &state.program);
  const Sequence& enter = state.enter[state.enterIndex.load()];
  WriteAll(state.fd, enter.bytes, enter.length);
}

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  if (RestoreState* state = activeState.exchange(nullptr)) LeaveTerminal(*state);
  // SA_RESETHAND put back the default action; the raised signal ends the
  // process as soon as this handler returns.
  ::raise(signal);
  errno = savedErrno;
}

void OnOtherSignal(int signal) {
  const int savedErrno = errno;
  RestoreState* state = activeState.load();
  if (state != nullptr) {
    if (signal == SIGWINCH) {
      state->resized = 1;
    } else if (signal == SIGTSTP) {
      LeaveTerminal(*state);
      ::raise(SIGSTOP);
    } else if (signal == SIGCONT) {
      EnterTerminal(*state);
      state->continued = 1;
      state->resized = 1;
    }
  }
  errno = savedErrno;
}

void Store(Sequence (&copies)[2], std::atomic<int>& index, std::string_view bytes) {
  const int spare = 1 - index.load();
  Sequence& target = copies[spare];
  target.length = std::min(bytes.size(), sizeof target.bytes);
  std::copy_n(bytes.data(), target.length, target.bytes);
  index.store(spare);
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) : state_(std::make_unique<RestoreState>()) {
  state_->fd = fd;
  state_->haveOriginal = ::tcgetattr(fd, &state_->original) == 0;
  activeState.store(state_.get());

  // A crash from a stack overflow leaves no stack for the handler: it runs on its own.
  state_->signalStack.resize(std::max<std::size_t>(SIGSTKSZ, kLeastSignalStack));
  stack_t signalStack{};
  signalStack.ss_sp = state_->signalStack.data();
  signalStack.ss_size = state_->signalStack.size();
  state_->haveSignalStack = ::sigaltstack(&signalStack, &state_->previousStack) == 0;

  std::vector<int> ending(std::begin(kEndingSignals), std::end(kEndingSignals));
  std::vector<int> more(std::begin(kMoreEndingSignals), std::end(kMoreEndingSignals));
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) more.push_back(signal);
#endif
  for (int signal : more) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      ending.push_back(signal);
  }
  state_->previous.reserve(ending.size() + std::size(kOtherSignals));
  for (int signal : ending) {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (::sigaction(signal, &action, &previous) == 0) state_->previous.emplace_back(signal, previous);
  }
  for (int signal : kOtherSignals) {
    struct sigaction action {};
    action.sa_handler = OnOtherSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (::sigaction(signal, &action, &previous) == 0) state_->previous.emplace_back(signal, previous);
  }
}

TerminalRestore::~TerminalRestore() {
  activeState.store(nullptr);
  for (const auto& [signal, previous] : state_->previous) ::sigaction(signal, &previous, nullptr);
  if (state_->haveSignalStack) ::sigaltstack(&state_->previousStack, nullptr);
  if (state_->haveOriginal) ::tcsetattr(state_->fd, TCSADRAIN, &state_->original);
}

void TerminalRestore::SetLeaveSequence(std::string_view bytes) {
  Store(state_->leave, state_->leaveIndex, bytes);
}

void TerminalRestore::SetEnterSequence(std::string_view bytes) {
  Store(state_->enter, state_->enterIndex, bytes);
}

void TerminalRestore::SaveProgramMode() {
  termios mode{};
  if (::tcgetattr(state_->fd, &mode) != 0) return;
  state_->haveProgram.store(false);
  state_->program = mode;
  state_->haveProgram.store(true);
}

bool TerminalRestore::TakeResize() {
  if (state_->resized == 0) return false;
  state_->resized = 0;
  return true;
}

bool TerminalRestore::TakeContinued() {
  if (state_->continued == 0) return false;
  state_->continued = 0;
  return true;
}

void TerminalRestore::RestoreNow() { LeaveTerminal(*state_); }

}  // namespace travo
