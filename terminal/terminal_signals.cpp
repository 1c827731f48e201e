// SPDX-License-Identifier: MIT
#include "terminal/terminal_signals.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <stdexcept>

namespace term::terminal_signals {

const std::string_view restore_sequence =
    "\x1b[r\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b>\x1b[?2004l\x1b[?1049l";

volatile std::sig_atomic_t events_pending = 0;

namespace {

struct Shared {
  std::atomic<int> tty{-1};
  std::atomic<int> wake{-1};
  // The handlers act on the terminal.
  std::atomic<bool> active{false};
  // The terminal is in the run's raw mode (not given back for a stop).
  std::atomic<bool> taken{false};
  std::atomic<bool> leaving{false};
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  // A run that writes its results at the end takes a signal sent to end the
  // process as its end (defer_ending_signals); the signal, once one came.
  std::atomic<bool> defer_end{false};
  volatile std::sig_atomic_t ending = 0;
  // Keys typed ahead before a stop, read then so that the shell does not
  // get them; the terminal's own queue holds no more in raw mode.
  std::array<unsigned char, 4096> typed_ahead{};
  volatile std::sig_atomic_t typed_ahead_count = 0;
};
Shared shared;

struct SignalList {
  std::array<int, NSIG> signal{};
  std::size_t count = 0;
  const int* begin() const { return signal.data(); }
  const int* end() const { return signal.data() + count; }
};

// The signals whose default action ends the process (terminates it, or
// terminates it with a core dump), the real-time signals included.
SignalList make_terminating_signals() {
  SignalList list;
  for (const int sig : {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                        SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
                        SIGSTKFLT,
#endif
#ifdef SIGPWR
                        SIGPWR,
#endif
                        SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS}) {
    list.signal[list.count++] = sig;
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.signal[list.count++] = sig;
  return list;
}
const SignalList terminating_signals = make_terminating_signals();

// The signals whose default action stops the process, SIGSTOP aside.
constexpr std::array<int, 3> stop_signals = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::array<int, 2> event_signals = {SIGCONT, SIGWINCH};

// What each handled signal did before, put back by uninstall; by signal
// number.
struct PreviousActions {
  std::array<struct sigaction, NSIG> action{};
  std::array<bool, NSIG> replaced{};
  stack_t stack{};
  bool stack_replaced = false;
};
PreviousActions previous;

// The handlers' own stack: big enough for a write and a tcsetattr.
constexpr std::size_t handler_stack_size = std::size_t{64} * 1024;
alignas(std::max_align_t) std::array<unsigned char, handler_stack_size> handler_stack;

// Reads the keys typed ahead so far into shared.typed_ahead, as many as the
// terminal says it holds: the read cannot wait.
void keep_keys_typed_ahead(int fd) {
  auto count = static_cast<std::size_t>(shared.typed_ahead_count);
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return;
  const std::size_t room = shared.typed_ahead.size() - count;
  const ssize_t got = ::read(fd, shared.typed_ahead.data() + count,
                             std::min(room, static_cast<std::size_t>(waiting)));
  if (got > 0) count += static_cast<std::size_t>(got);
  shared.typed_ahead_count = static_cast<std::sig_atomic_t>(count);
}

// Gives the terminal back from a handler, never waiting for it. Where the
// restore string does not fit behind what the terminal has not yet taken
// (it has stopped reading), that rest of the screen, which goes anyway, is
// thrown away and the string written again, so that the terminal is
// restored once it reads again; short writes and errors are let go (the
// terminal may be gone already).
void give_back(bool keep_typed_ahead) {
  if (!shared.active.load() || !shared.taken.load()) return;
  const int fd = shared.tty.load();
  if (keep_typed_ahead) keep_keys_typed_ahead(fd);
  const auto size = static_cast<ssize_t>(restore_sequence.size());
  if (::write(fd, restore_sequence.data(), restore_sequence.size()) != size) {
    ::tcflush(fd, TCOFLUSH);
    [[maybe_unused]] const ssize_t n =
        ::write(fd, restore_sequence.data(), restore_sequence.size());
  }
  ::tcsetattr(fd, TCSANOW, &shared.saved);
  shared.taken = false;
}

// Back from a stop: the raw mode again at once, whatever the run is busy
// with (a printer that takes nothing), so that keys typed from now on are
// neither echoed nor edited by the terminal; the keys typed while the run
// was stopped, for whoever had the terminal then, are none of its answers.
// Continued in the background, the terminal is the shell's: the run stops
// again when it next uses it, and is taken again when it is continued in
// the foreground.
void take_again() {
  if (!shared.active.load() || shared.leaving.load() || shared.taken.load()) return;
  const int fd = shared.tty.load();
  const pid_t group = ::tcgetpgrp(fd);
  if (group >= 0 && group != ::getpgrp()) return;
  ::tcflush(fd, TCIFLUSH);
  ::tcsetattr(fd, TCSANOW, &shared.raw);
  shared.taken = true;
}

void set_default(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
}

void wake_reader() {
  const int fd = shared.wake.load();
  if (fd < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

// While a handler runs, no other handled signal comes between.
void install_handler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags | SA_ONSTACK;
  action.sa_mask = handled_set();
  ::sigaction(sig, &action, nullptr);
}

// The signals that come from outside to end the process, which a run that
// writes its results at the end may take as its end; a crash is no such
// signal.
bool sent_to_end(int sig) {
  switch (sig) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
    case SIGXCPU:
    case SIGXFSZ:
      return false;
    default:
      return true;
  }
}

void on_terminating_signal(int sig) {
  const int saved_errno = errno;
  if (shared.defer_end.load() && shared.ending == 0 && sent_to_end(sig)) {
    shared.ending = sig;
    wake_reader();
    errno = saved_errno;
    return;
  }
  give_back(false);
  // Die of the signal as without the handler: it is blocked until the
  // handler returns and is then taken with the default action (a crash
  // signal also comes back from the faulting instruction).
  set_default(sig);
  ::raise(sig);
  errno = saved_errno;
}

void on_stop_signal(int sig) {
  const int saved_errno = errno;
  give_back(true);
  set_default(sig);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::raise(sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);  // the stop happens here
  take_again();
  // SIGCONT, blocked while this handler runs, is pending when the process
  // was stopped and continued; its handler tells read_key to come back to
  // the screen. Without it the kernel discarded the stop (a process group
  // with no shell to continue it): the screen comes back at once, or the
  // run would go on in the terminal's own mode, where no answer can be
  // finished.
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  if (sigismember(&pending, SIGCONT) == 0) {
    shared.continued = 1;
    events_pending = 1;
    wake_reader();
  }
  install_handler(sig, on_stop_signal, SA_RESTART);
  errno = saved_errno;
}

void on_event_signal(int sig) {
  const int saved_errno = errno;
  if (sig == SIGCONT) {
    shared.continued = 1;
    events_pending = 1;
  } else {
    shared.resized = 1;
    events_pending = 1;
  }
  wake_reader();
  errno = saved_errno;
}

void install_handlers() {
  stack_t stack{};
  stack.ss_sp = handler_stack.data();
  stack.ss_size = handler_stack.size();
  previous.stack_replaced = ::sigaltstack(&stack, &previous.stack) == 0;
  const auto take_over = [&](int sig, void (*handler)(int), int flags) {
    const auto i = static_cast<std::size_t>(sig);
    ::sigaction(sig, nullptr, &previous.action[i]);
    // A signal the process was started to ignore (nohup) stays ignored.
    previous.replaced[i] = previous.action[i].sa_handler != SIG_IGN;
    if (previous.replaced[i]) install_handler(sig, handler, flags);
  };
  for (const int sig : terminating_signals) take_over(sig, on_terminating_signal, 0);
  for (const int sig : stop_signals) take_over(sig, on_stop_signal, SA_RESTART);
  for (const int sig : event_signals) take_over(sig, on_event_signal, SA_RESTART);
}

}  // namespace

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : terminating_signals) sigaddset(&set, sig);
  for (const int sig : stop_signals) sigaddset(&set, sig);
  for (const int sig : event_signals) sigaddset(&set, sig);
  return set;
}

void install(int tty, int wake_write, const termios& saved, const termios& raw) {
  if (shared.active.load()) throw std::logic_error("a terminal presentation is already active");
  shared.saved = saved;
  shared.raw = raw;
  shared.tty = tty;
  shared.wake = wake_write;
  shared.resized = 0;
  shared.continued = 0;
  events_pending = 0;
  shared.typed_ahead_count = 0;
  shared.taken = false;
  shared.leaving = false;
  install_handlers();
  shared.active = true;
}

void taken() {
  shared.taken = true;
}

void leaving() {
  shared.leaving = true;
}

void uninstall() {
  const sigset_t block = handled_set();
  sigset_t old_mask;
  ::sigprocmask(SIG_BLOCK, &block, &old_mask);
  shared.active = false;
  shared.taken = false;
  for (std::size_t sig = 0; sig < previous.replaced.size(); ++sig) {
    if (previous.replaced[sig]) {
      ::sigaction(static_cast<int>(sig), &previous.action[sig], nullptr);
    }
    previous.replaced[sig] = false;
  }
  if (previous.stack_replaced) ::sigaltstack(&previous.stack, nullptr);
  previous.stack_replaced = false;
  shared.tty = -1;
  shared.wake = -1;
  shared.leaving = false;
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

Events take_events() {
  Events events;
  events_pending = 0;
  if (shared.continued != 0) {
    shared.continued = 0;
    shared.resized = 0;
    events.continued = true;
  } else if (shared.resized != 0) {
    shared.resized = 0;
    events.resized = true;
  }
  return events;
}

void take_typed_ahead(std::string& bytes) {
  if (shared.typed_ahead_count == 0) return;
  const sigset_t block = handled_set();
  sigset_t old_mask;
  ::sigprocmask(SIG_BLOCK, &block, &old_mask);
  const auto count = static_cast<std::size_t>(shared.typed_ahead_count);
  bytes.append(reinterpret_cast<const char*>(shared.typed_ahead.data()), count);
  shared.typed_ahead_count = 0;
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

}  // namespace term::terminal_signals

namespace term {

void defer_ending_signals() {
  terminal_signals::shared.defer_end = true;
}

int ending_signal() {
  return terminal_signals::shared.ending;
}

void die_of_ending_signal() {
  const int sig = terminal_signals::shared.ending;
  if (sig == 0) return;
  terminal_signals::set_default(sig);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);
}

}  // namespace term
