/*
 * Binds the SDL2 functions at run time and hands out one shared table: load() finds out whether it
 * is there, api() then uses it.
 */
#include "display/sdl_library.h"

#include <dlfcn.h>

#include <optional>

namespace term::sdl {

namespace {

std::optional<Library> load_library() {
  void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  Library library;
  bool complete = true;
#define AGROMACH_SDL_LOAD(name)                                                           \
  library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, "SDL_" #name)); \
  complete = complete && library.name != nullptr;
  AGROMACH_SDL_FUNCTIONS(AGROMACH_SDL_LOAD)
#undef AGROMACH_SDL_LOAD
  if (!complete) return std::nullopt;
  return library;
}

}  // namespace

const Library* load() {
  static const std::optional<Library> library = load_library();
  return library ? &*library : nullptr;
}

// Dereferences load() unchecked, so load() must have returned a library before the first call.
const Library& api() {
  return *load();
}

}  // namespace term::sdl
