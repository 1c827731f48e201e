// SPDX-License-Identifier: MIT
// What one typed key costs in the window, against `xterm` running `cat`
// under the same X server, measured side by side in one run; and what the
// window does while it waits for a key.
//
// Both programs are started on a virtual X server of the benchmark's own
// (Xvfb, 1600 x 1200 in 24-bit colour). Keys are made by the server's test
// extension and sent to each window in turn, a digit and a Backspace one
// after the other; the time from the key to the first damage the server
// reports on the window (the echo has been drawn) is kept per key. The
// medians are printed with their ratio to xterm's.
//
// Then the program is left waiting at its answer for a few seconds: its
// processor time, how often it woke up and the area of the window its
// cursor blinks touched, against the area of the cursor's cell.
//
// With SIZE (WIDTHxHEIGHT) the program's window is given that size first: a
// window smaller than the canvas averages each of its pixels over several of
// the canvas's.
//
//   window_echo PROGRAM [KEYS [SIZE]]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<const char*>& argv) {
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv.data()),
                     environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  return pid;
}

// Damage reports for the window and every window inside it.
void watch(Display* display, Window window) {
  XDamageCreate(display, window, XDamageReportRawRectangles);
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root_return, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count; ++i) watch(display, children[i]);
    XFree(children);
  }
}

struct Damaged {
  bool any = false;
  long area = 0;
};

// Takes damage events until none has come for `quiet_ms` (or, with
// `first_only`, until the first), for a second at the most; the area
// reported.
Damaged take_damage(Display* display, int damage_event, int quiet_ms, bool first_only) {
  Damaged damage;
  const auto give_up = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < give_up) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damage_event + XDamageNotify) {
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        damage.any = true;
        damage.area += static_cast<long>(notify.area.width) * notify.area.height;
      }
    }
    if (first_only && damage.any) return damage;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    if (::poll(&p, 1, quiet_ms) <= 0) return damage;
  }
  return damage;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Process {
  double cpu_ns = 0;
  long wakeups = 0;
};

Process process_of(pid_t pid) {
  Process p;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  sched >> p.cpu_ns;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) p.wakeups = std::stol(line.substr(24));
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [KEYS [WIDTHxHEIGHT]]\n", argv[0]);
    return 2;
  }
  const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
  const x_display::VirtualDisplay server;
  if (server.name().empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  ::setenv("DISPLAY", server.name().c_str(), 1);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int damage_event = 0;
  int damage_error = 0;
  int xtest[4];
  if (XDamageQueryExtension(display, &damage_event, &damage_error) == 0 ||
      XTestQueryExtension(display, &xtest[0], &xtest[1], &xtest[2], &xtest[3]) == 0) {
    std::fprintf(stderr, "the X server lacks the damage or the test extension\n");
    return 1;
  }

  const std::string program_name =
      std::strrchr(argv[1], '/') != nullptr ? std::strrchr(argv[1], '/') + 1 : std::string(argv[1]);
  const pid_t program = spawn({argv[1], nullptr});
  const pid_t xterm = spawn({"xterm", "-T", "echo-reference", "-e", "cat", nullptr});
  const x_display::Connection finder(server.name());
  const Window program_window = finder.window_named(program_name);
  const Window xterm_window = finder.window_named("echo-reference");
  if (program_window == 0 || xterm_window == 0) {
    std::fprintf(stderr, "the windows did not appear\n");
    return 1;
  }
  unsigned width = 0;
  unsigned height = 0;
  if (argc > 3 && std::sscanf(argv[3], "%ux%u", &width, &height) == 2) {
    XResizeWindow(display, program_window, width, height);
    XSync(display, False);
  }
  ::usleep(500'000);
  watch(display, program_window);
  watch(display, xterm_window);
  XSync(display, False);

  const KeyCode digit = XKeysymToKeycode(display, XK_7);
  const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
  const auto press = [&](KeyCode code) {
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
  };

  std::vector<double> program_times;
  std::vector<double> xterm_times;
  constexpr int block = 20;
  for (int done = 0; done < keys; done += block) {
    for (const Window target : {program_window, xterm_window}) {
      XSetInputFocus(display, target, RevertToParent, CurrentTime);
      XSync(display, False);
      // The focus change is drawn; a blink may come in between.
      take_damage(display, damage_event, 100, false);
      for (int i = 0; i < block; ++i) {
        const auto start = Clock::now();
        press(i % 2 == 0 ? digit : backspace);
        const Damaged echo = take_damage(display, damage_event, 1000, true);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!echo.any) {
          std::fprintf(stderr, "no echo within 1 s\n");
          return 1;
        }
        (target == program_window ? program_times : xterm_times).push_back(seconds);
        take_damage(display, damage_event, 30, false);
      }
    }
  }
  const double program_median = median(program_times);
  const double xterm_median = median(xterm_times);
  XWindowAttributes shown;
  XGetWindowAttributes(display, program_window, &shown);
  std::printf(
      "key to frame, median of %zu keys: %s (%dx%d) %.1f us, xterm %.1f us: %.2f times xterm\n",
      program_times.size(), program_name.c_str(), shown.width, shown.height, program_median * 1e6,
      xterm_median * 1e6, program_median / xterm_median);

  // Waiting at the answer: only the cursor blinks.
  XSetInputFocus(display, program_window, RevertToParent, CurrentTime);
  XSync(display, False);
  take_damage(display, damage_event, 300, false);
  constexpr int idle_ms = 4000;
  const Process before = process_of(program);
  long area = 0;
  int blinks = 0;
  for (const auto end = Clock::now() + std::chrono::milliseconds(idle_ms); Clock::now() < end;) {
    const Damaged d = take_damage(display, damage_event, 100, true);
    if (d.any) {
      ++blinks;
      area += d.area;
    }
  }
  const Process after = process_of(program);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, program_window, &attributes);
  // The cell of the cursor at the window's scale (the picture is 4:3 and
  // fills the window's width here).
  const double cell_area = (attributes.width / 80.0) * (attributes.width * 3.0 / 4.0 / 25.0);
  std::printf(
      "waiting at an answer for %d ms: %d blinks, %.2f ms processor time (%.1f us per blink), "
      "%ld wake-ups (%.2f per blink), %.2f cursor cells of the window touched per blink\n",
      idle_ms, blinks, (after.cpu_ns - before.cpu_ns) / 1e6,
      blinks > 0 ? (after.cpu_ns - before.cpu_ns) / 1e3 / blinks : 0.0,
      after.wakeups - before.wakeups,
      blinks > 0 ? static_cast<double>(after.wakeups - before.wakeups) / blinks : 0.0,
      blinks > 0 ? static_cast<double>(area) / blinks / cell_area : 0.0);

  ::kill(program, SIGTERM);
  ::kill(xterm, SIGTERM);
  ::waitpid(program, nullptr, 0);
  ::waitpid(xterm, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
