// SPDX-License-Identifier: MIT
// Whether the desktop that DISPLAY or WAYLAND_DISPLAY names answers, found
// out before SDL is loaded: a connection to its socket, bounded in time.
// A DISPLAY left over in tmux or a Wayland socket gone then costs a refused
// connection, not the loading of SDL and the libraries it brings.
#pragma once

#include <chrono>
#include <string_view>

namespace term {

enum class DesktopAnswer {
  answers,  // something accepted the connection
  none,     // nothing listens there, or nothing answered within the bound
  unknown,  // a form this does not try (a host name to look up, a socket handed over)
};

// DISPLAY: "[unix/|tcp/][host]:number[.screen]". No host or "unix": the
// local sockets (the abstract one and /tmp/.X11-unix/Xnumber), then, without
// "unix", TCP on this machine, as Xlib does; "localhost" or an address (an
// IPv6 one in brackets): TCP port 6000 + number.
DesktopAnswer probe_x_display(std::string_view display, std::chrono::milliseconds bound);

// WAYLAND_DISPLAY: a socket in `runtime_dir` (XDG_RUNTIME_DIR, null where
// unset), or an absolute path.
DesktopAnswer probe_wayland_display(std::string_view name, const char* runtime_dir);

// The connections' bound: far more than a local server or one across a
// network takes to accept, far less than a person notices.
inline constexpr std::chrono::milliseconds desktop_probe_bound{300};

}  // namespace term
