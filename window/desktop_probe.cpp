// SPDX-License-Identifier: MIT
#include "window/desktop_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace term {

namespace {

using Clock = std::chrono::steady_clock;

// Connects a new socket of `family` to `address`, waiting until `deadline`
// at most; true when the connection is made.
bool connects(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  // Non-blocking, so that connect returns at once and the wait is left to poll, which the deadline
  // bounds.
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool made = ::connect(fd, address, length) == 0;
  // Only a connection still under way is waited for; another error, such as a refusal, is final.
  if (!made && errno == EINPROGRESS) {
    for (;;) {
      // Worked out afresh on each pass, so that signals interrupting poll do not stretch the wait.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd ready{fd, POLLOUT, 0};
      // A negative timeout would make poll wait without end, so a deadline already past becomes 0:
      // one look without waiting.
      const int got = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0)));
      if (got < 0 && errno == EINTR) continue;
      if (got == 1) {
        // A socket also turns writable when its connection fails; SO_ERROR tells the two apart.
        int error = 0;
        socklen_t size = sizeof error;
        made = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
      }
      break;
    }
  }
  ::close(fd);
  return made;
}

// A local socket at `path`; abstract where it begins with a NUL.
bool local_connects(std::string_view path, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, which leaves room for the NUL after the longest one
  // taken.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  // The length sets where an abstract name ends, so a closing NUL would make it another name; a
  // file path counts its NUL. "/tmp/.X11-unix/X0" gives offset + 17 + 1, its abstract twin offset
  // + 18 + 0.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                             (path.front() == '\0' ? 0 : 1));
  return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

// Takes numeric addresses only, IPv4 tried before IPv6; a name fails both parses and gives false
// without a lookup.
bool tcp_connects(std::string_view host, int port, Clock::time_point deadline) {
  const std::string text(host);
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
    return connects(AF_INET, reinterpret_cast<const sockaddr*>(&v4), sizeof v4, deadline);
  }
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
    return connects(AF_INET6, reinterpret_cast<const sockaddr*>(&v6), sizeof v6, deadline);
  }
  return false;
}

}  // namespace

DesktopAnswer probe_x_display(std::string_view display, std::chrono::milliseconds bound) {
  // Shared by all the attempts below: each gets only the time the earlier ones left.
  const auto deadline = Clock::now() + bound;
  std::string_view protocol;
  // "tcp/localhost:1" splits into "tcp" and "localhost:1"; a display that starts with a slash
  // keeps it as part of the host.
  if (const std::size_t slash = display.find('/');
      slash != std::string_view::npos && display.front() != '/') {
    protocol = display.substr(0, slash);
    display.remove_prefix(slash + 1);
  }
  // The last colon, since an IPv6 host has its own: "[::1]:0.1" gives host "[::1]" and, once the
  // screen is cut off, number "0".
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos ||
      (protocol != "" && protocol != "unix" && protocol != "tcp")) {
    return DesktopAnswer::unknown;
  }
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  int n = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
  // The whole number must parse, so "" and "1x" are unknown; 59535 is the highest whose port, 6000
  // + n, still fits in 65535.
  if (error != std::errc{} || end != number.data() + number.size() || n < 0 || n > 59535) {
    return DesktopAnswer::unknown;
  }
  const int port = 6000 + n;
  if (protocol != "tcp" && (host.empty() || host == "unix")) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    if (local_connects(std::string(1, '\0') + path, deadline) || local_connects(path, deadline)) {
      return DesktopAnswer::answers;
    }
    if (protocol == "unix" || host == "unix") return DesktopAnswer::none;
    host = "localhost";
  }
  std::vector<std::string_view> addresses;
  if (host == "localhost") {
    addresses = {"127.0.0.1", "::1"};
  } else if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    addresses = {host.substr(1, host.size() - 2)};
  } else {
    sockaddr_in v4{};
    // A name to look up could keep the start waiting on a resolver: SDL tries it.
    if (::inet_pton(AF_INET, std::string(host).c_str(), &v4.sin_addr) != 1) {
      return DesktopAnswer::unknown;
    }
    addresses = {host};
  }
  for (const std::string_view address : addresses) {
    if (tcp_connects(address, port, deadline)) return DesktopAnswer::answers;
  }
  return DesktopAnswer::none;
}

DesktopAnswer probe_wayland_display(std::string_view name, const char* runtime_dir) {
  std::string path(name);
  if (!name.starts_with('/')) {
    // Without the runtime folder the library finds no socket either.
    if (runtime_dir == nullptr || *runtime_dir == '\0') return DesktopAnswer::none;
    path = std::string(runtime_dir) + "/" + path;
  }
  // Checked here because local_connects would return false for it, which would read as `none`
  // though nothing was tried.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return DesktopAnswer::unknown;
  return local_connects(path, Clock::now() + desktop_probe_bound) ? DesktopAnswer::answers
                                                                  : DesktopAnswer::none;
}

}  // namespace term
