// SPDX-License-Identifier: MIT
// The terminal presentation's signal handlers (terminal/ansi_terminal.h).
// A handler cannot reach the presentation object, so what the handlers need
// is handed over here before they are installed: the terminal, its settings
// as found and in raw mode, and the write end of the self-pipe that wakes
// read_key. Only one presentation handles signals at a time.
//
// Every signal whose default action ends the process is handled (all but
// SIGKILL, which cannot be): the handler gives the terminal back and dies of
// the signal with its default action; under defer_ending_signals
// (terminal/ansi_terminal.h) a signal sent from outside ends the run at its
// next key wait instead. The stops (SIGTSTP, SIGTTIN, SIGTTOU)
// give the terminal back, stop, and take it again when continued in the
// foreground; SIGCONT and SIGWINCH wake read_key to show the screen anew.
// The handlers run on a stack of their own, so that a stack overflow still
// restores the terminal.
//
// Giving the terminal back never waits for it: the terminal is written
// without blocking (its descriptor is non-blocking while the presentation
// lives), so that a terminal that has stopped reading (a stalled ssh
// session) cannot hold a handler up; where the restore does not fit, what
// the terminal has not yet taken of the screen is thrown away for it. Before a stop, the keys
// typed ahead are kept for the run, which reads them on its return; the
// keys typed while the run was stopped, in the terminal's own mode, are
// thrown away when it comes back.
#pragma once

#include <signal.h>
#include <termios.h>

#include <csignal>
#include <string>
#include <string_view>

namespace term::terminal_signals {

// The bytes that give the terminal back, as restore() writes them too.
extern const std::string_view restore_sequence;

// Installs the handlers for `tty`; throws std::logic_error when another
// presentation has them.
void install(int tty, int wake_write, const termios& saved, const termios& raw);
// The terminal is in raw mode: from now on a handler gives it back.
void taken();
// The presentation is giving the terminal back itself: a stop still gives it
// back, but a continue no longer takes it again.
void leaving();
// Puts back the actions the signals had before install.
void uninstall();

// Set by the handlers with the events: read on every key (a paste brings
// thousands), without a call.
extern volatile std::sig_atomic_t events_pending;
inline bool events_waiting() {
  return events_pending != 0;
}

// What the handlers have seen since the last call.
struct Events {
  bool continued = false;  // back from a stop: the terminal may show anything
  bool resized = false;
};
Events take_events();
// The keys typed ahead before a stop, not yet read by the run; appended to
// `bytes`.
void take_typed_ahead(std::string& bytes);

// The signals the handlers take, blocked where none may come between.
sigset_t handled_set();

}  // namespace term::terminal_signals
