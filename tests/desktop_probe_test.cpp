// SPDX-License-Identifier: MIT
// The probe of a named desktop, on sockets of the test's own: none there, a
// socket nobody listens on, a listening one, and TCP on this machine.
#include "window/desktop_probe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

// A local socket at `path`, listening or only bound (as one whose server
// has gone leaves it).
int local_socket(const std::string& path, bool listening) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listening && ::listen(fd, 4) != 0)) {
    ADD_FAILURE() << "no socket at " << path;
  }
  return fd;
}

// A listening TCP socket on 127.0.0.1 at an X display's port: its number.
int tcp_display(int& fd) {
  for (int n = 150; n < 250; ++n) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 4) == 0) {
      return n;
    }
    ::close(fd);
  }
  ADD_FAILURE() << "no free port for a TCP display";
  return -1;
}

class DesktopProbe : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/agromach-probe-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    for (const int fd : fds_) ::close(fd);
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  std::vector<int> fds_;
};

TEST_F(DesktopProbe, WaylandSocketAnswersOnlyWhereSomethingListens) {
  fds_.push_back(local_socket(dir_ + "/wayland-live", true));
  fds_.push_back(local_socket(dir_ + "/wayland-gone", false));
  struct Case {
    const char* name;
    std::string display;
    const char* runtime_dir;
    DesktopAnswer answer;
  };
  for (const Case& c : {
           Case{"NoSocket", "wayland-none", dir_.c_str(), DesktopAnswer::none},
           Case{"NobodyListens", "wayland-gone", dir_.c_str(), DesktopAnswer::none},
           Case{"Listening", "wayland-live", dir_.c_str(), DesktopAnswer::answers},
           Case{"ListeningByPath", dir_ + "/wayland-live", nullptr, DesktopAnswer::answers},
           Case{"NoRuntimeFolder", "wayland-live", nullptr, DesktopAnswer::none},
       }) {
    EXPECT_EQ(probe_wayland_display(c.display, c.runtime_dir), c.answer) << c.name;
  }
}

// An X display: the local socket of a free display number (none there, or
// one nobody listens on, as a server that died leaves it), and TCP on this
// machine, by address and by "localhost"; a host name is left to SDL.
TEST_F(DesktopProbe, XDisplayAnswersOnlyWhereSomethingListens) {
  int tcp_fd = -1;
  const int tcp = tcp_display(tcp_fd);
  fds_.push_back(tcp_fd);
  // A display number whose local sockets and TCP port nobody holds.
  int free_number = -1;
  for (int n = 300; n < 400 && free_number < 0; ++n) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        probe_x_display("127.0.0.1:" + std::to_string(n), desktop_probe_bound) ==
            DesktopAnswer::none) {
      free_number = n;
    }
  }
  ASSERT_GE(free_number, 0);
  const std::string free = std::to_string(free_number);
  struct Case {
    const char* name;
    std::string display;
    DesktopAnswer answer;
  };
  for (const Case& c : {
           Case{"NoSocket", ":" + free, DesktopAnswer::none},
           Case{"NoSocketWithScreen", ":" + free + ".0", DesktopAnswer::none},
           Case{"UnixOnly", "unix:" + free, DesktopAnswer::none},
           Case{"TcpByAddress", "127.0.0.1:" + std::to_string(tcp), DesktopAnswer::answers},
           Case{"TcpLocalhost", "localhost:" + std::to_string(tcp) + ".0", DesktopAnswer::answers},
           Case{"TcpNobodyListens", "tcp/localhost:" + free, DesktopAnswer::none},
           Case{"LocalFallsBackToTcp", ":" + std::to_string(tcp), DesktopAnswer::answers},
           Case{"UnixNoTcp", "unix/:" + std::to_string(tcp), DesktopAnswer::none},
           Case{"HostName", "somewhere.example:0", DesktopAnswer::unknown},
           Case{"NoNumber", "localhost", DesktopAnswer::unknown},
           Case{"BadNumber", ":x", DesktopAnswer::unknown},
       }) {
    EXPECT_EQ(probe_x_display(c.display, desktop_probe_bound), c.answer) << c.name;
  }
}

// A listening socket at the X socket's own path, where the test may make
// one: the local display answers. The abstract socket is tried first.
TEST_F(DesktopProbe, XDisplayAnswersAtItsLocalSocket) {
  std::filesystem::create_directories("/tmp/.X11-unix");
  int n = 400;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  fds_.push_back(local_socket(path, false));
  EXPECT_EQ(probe_x_display(":" + std::to_string(n), desktop_probe_bound), DesktopAnswer::none)
      << "a socket nobody listens on";
  ::close(fds_.back());
  std::filesystem::remove(path);
  fds_.back() = local_socket(path, true);
  EXPECT_EQ(probe_x_display(":" + std::to_string(n), desktop_probe_bound), DesktopAnswer::answers);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace term
