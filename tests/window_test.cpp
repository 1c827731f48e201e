// SPDX-License-Identifier: MIT
// The window presentation on a virtual X server of the test's own: restoring
// it shuts SDL down whole, so that nothing of it (threads, display and D-Bus
// connections) outlives the run.
#include "window/window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace term
