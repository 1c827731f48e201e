// SPDX-License-Identifier: MIT
#include "support/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace x_display {

// If the pipe or the fork fails, `pid_` stays -1 or becomes -1 and `name_` stays empty. Otherwise
// the parent blocks here until the child reports a display number, closes its end of the pipe or
// stays silent too long.
VirtualDisplay::VirtualDisplay() {
  int number_pipe[2];
  if (::pipe(number_pipe) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    // A test that ends without its destructors (a crash, _Exit) leaves no
    // server behind.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(number_pipe[0]);
    // A descriptor made by plain `pipe()` stays open across exec, so the server can write to it
    // under the same number.
    const std::string fd = std::to_string(number_pipe[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec fails. `_Exit` skips the destructors and stream buffers copied from
    // the test process, and it closes the child's write end, which ends the parent's read loop at
    // once.
    std::_Exit(127);
  }
  ::close(number_pipe[1]);
  // The server writes its display number once it takes connections.
  std::string number;
  pollfd p{number_pipe[0], POLLIN, 0};
  char c = 0;
  // Each byte may take up to ten seconds. End of file also stops the loop, which works only
  // because the parent has closed its own write end. The bytes "99\n" give the name ":99".
  while (::poll(&p, 1, 10000) > 0 && ::read(number_pipe[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  ::close(number_pipe[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // `kill` with -1 would signal every process the user may signal, so a server that was never
  // forked must not get that far.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

namespace {

Display* x(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

Connection::Connection(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {}

Connection::~Connection() {
  if (display_ != nullptr) XCloseDisplay(x(display_));
}

// Needs an open connection. With the default 200 looks there are 199 pauses of 25 ms, about five
// seconds in all.
unsigned long Connection::window_named(const std::string& name, int looks) const {
  for (int look = 0; look < looks; ++look) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Only direct children of the root are listed, in stacking order from the bottom, so of
    // several matching windows the lowest is returned.
    XQueryTree(x(display_), DefaultRootWindow(x(display_)), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* window_name = nullptr;
      // A window without a name yields zero here and is passed over.
      if (XFetchName(x(display_), children[i], &window_name) != 0 && window_name != nullptr) {
        if (std::string_view(window_name).starts_with(name)) found = children[i];
        XFree(window_name);
      }
    }
    if (children != nullptr) XFree(children);
    if (found != 0) return found;
    if (look + 1 < looks) ::usleep(25'000);
  }
  return 0;
}

void Connection::resize(unsigned long window, int width, int height) const {
  XResizeWindow(x(display_), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Xlib only queues the resize; the round trip sends it and waits until the server has processed
  // it.
  XSync(x(display_), False);
}

window_picture::Image Connection::picture_of(unsigned long window) const {
  XWindowAttributes attributes{};
  window_picture::Image image;
  if (XGetWindowAttributes(x(display_), window, &attributes) == 0) return image;
  XImage* shot = XGetImage(x(display_), window, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (shot == nullptr) return image;
  // Shifts mask and pixel together until the mask's lowest set bit is at bit 0. Pixel 0x123456
  // with mask 0xFF00 becomes 0x1234 and 0xFF, giving 0x34. Values are not scaled, so this counts
  // on masks 8 bits wide.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      pixel >>= 1;
    }
    return static_cast<std::uint8_t>(pixel & mask);
  };
  // The size is set only after both requests succeeded, so a failed read returns the image as it
  // was constructed.
  image.width = attributes.width;
  image.height = attributes.height;
  for (int y = 0; y < image.height; ++y) {
    for (int px = 0; px < image.width; ++px) {
      const unsigned long pixel = XGetPixel(shot, px, y);
      image.pixels.push_back(term::Rgb{channel(pixel, shot->red_mask),
                                       channel(pixel, shot->green_mask),
                                       channel(pixel, shot->blue_mask)});
    }
  }
  XDestroyImage(shot);
  return image;
}

}  // namespace x_display
