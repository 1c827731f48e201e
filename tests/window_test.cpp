// SPDX-License-Identifier: MIT
// The window presentation on a virtual X server of the test's own: restoring
// it shuts SDL down whole, so that nothing of it (threads, display and D-Bus
// connections) outlives the run.
#include "window/window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/x_display.h"

namespace term {
namespace {

TEST(WindowPresentation, RestoreShutsSdlDown) {
  const x_display::VirtualDisplay server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", server.name().c_str(), 1);
  const auto window = WindowPresentation::open("window_test");
  ASSERT_NE(window, nullptr);

  void* sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(sdl, nullptr);
  using WasInit = unsigned (*)(unsigned);
  const auto was_init = reinterpret_cast<WasInit>(::dlsym(sdl, "SDL_WasInit"));
  ASSERT_NE(was_init, nullptr);
  EXPECT_NE(was_init(0), 0U) << "the window runs on SDL's video";

  window->restore();
  EXPECT_EQ(was_init(0), 0U) << "SDL subsystems still up after restore";
  ::dlclose(sdl);
}

// A run of refused keys, one every 10 ms for half a second, in a window
// whose sound goes to a file (SDL's disk audio): the beep sounds once, for
// its 100 ms (2,205 samples at 22,050 a second), not for the whole run, as
// it would where each beep cut short the one before.
TEST(WindowPresentation, ARunOfRefusedKeysRingsOnce) {
  const x_display::VirtualDisplay server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", server.name().c_str(), 1);
  std::string sound = testing::TempDir() + "window_beep_XXXXXX";
  const int fd = ::mkstemp(sound.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
  const auto window = WindowPresentation::open("window_test");
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 50; ++i) {
    window->beep();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  window->restore();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(sound, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  ::unlink(sound.c_str());
  const auto sounding =
      std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  EXPECT_GT(sounding, 0) << samples.size() << " samples written";
  EXPECT_LE(sounding, 2205) << samples.size() << " samples written";
}

}  // namespace
}  // namespace term
