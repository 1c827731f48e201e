// The window presentation on SDL's offscreen display: restoring it shuts SDL
// down whole, so that nothing of it (threads, display and D-Bus
// connections) outlives the run.
#include "display/window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace term {
namespace {

TEST(WindowPresentation, RestoreShutsSdlDown) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("DISPLAY", ":offscreen", 0);
  const auto window = WindowPresentation::open("window_test");
  if (!window) GTEST_SKIP() << "no SDL library or no offscreen display";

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
