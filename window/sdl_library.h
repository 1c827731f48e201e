// SPDX-License-Identifier: MIT
// SDL, loaded when a window is wanted rather than at start-up: a run in the
// terminal never maps the library and the fifty libraries it brings, which
// would double the time to the first screen.
#pragma once

#include <SDL.h>

namespace term::sdl {

// The SDL functions the window presentation calls, by their names without
// the SDL_ prefix.
#define AGROMACH_SDL_FUNCTIONS(X) \
  X(ClearQueuedAudio)             \
  X(CloseAudioDevice)             \
  X(CreateWindow)                 \
  X(DestroyWindow)                \
  X(FillRect)                     \
  X(GetCurrentVideoDriver)        \
  X(GetDisplayUsableBounds)       \
  X(GetError)                     \
  X(GetQueuedAudioSize)           \
  X(GetTicks64)                   \
  X(GetWindowFlags)               \
  X(GetWindowSurface)             \
  X(InitSubSystem)                \
  X(LockSurface)                  \
  X(MapRGB)                       \
  X(OpenAudioDevice)              \
  X(PauseAudioDevice)             \
  X(PollEvent)                    \
  X(QueueAudio)                   \
  X(Quit)                         \
  X(QuitSubSystem)                \
  X(SetHint)                      \
  X(SetHintWithPriority)          \
  X(SetWindowFullscreen)          \
  X(SetWindowMinimumSize)         \
  X(SetWindowTitle)               \
  X(StartTextInput)               \
  X(UnlockSurface)                \
  X(UpdateWindowSurfaceRects)     \
  X(WaitEvent)                    \
  X(WaitEventTimeout)

struct Library {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member.
#define AGROMACH_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  AGROMACH_SDL_FUNCTIONS(AGROMACH_SDL_POINTER)
#undef AGROMACH_SDL_POINTER
};

// The library, loaded at the first call; nullptr when it cannot be loaded or
// lacks a function.
const Library* load();

// The loaded library; only after load() gave one.
const Library& api();

}  // namespace term::sdl
