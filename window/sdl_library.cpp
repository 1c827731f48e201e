// SPDX-License-Identifier: MIT
#include "window/sdl_library.h"

#include "loading/loaded_library.h"

namespace term::sdl {

namespace {

// Fills each pointer of `library` by its SDL_ name. The call stands left of &&, so the rest are
// still taken after one fails, and one failure makes the result false.
bool take_all(void* handle, Library& library) {
  bool complete = true;
#define AGROMACH_SDL_TAKE(name) \
  complete = loaded::take(handle, "SDL_" #name, library.name) && complete;
  AGROMACH_SDL_FUNCTIONS(AGROMACH_SDL_TAKE)
#undef AGROMACH_SDL_TAKE
  return complete;
}

}  // namespace

const Library* load() {
  return loaded::load_once<Library>("libSDL2-2.0.so.0", take_all);
}

const Library& api() {
  return *load();
}

}  // namespace term::sdl
