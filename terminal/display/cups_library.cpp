/*
 * Binds the CUPS functions at run time; load() gives one shared table, or null.
 */
#include "display/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace term::cups {

namespace {

std::optional<Library> load_library() {
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  Library library;
  bool complete = true;
// One name that is not found clears complete for good, so a caller gets the whole table or none.
#define AGROMACH_CUPS_LOAD(name)                                                          \
  library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, "cups" #name)); \
  complete = complete && library.name != nullptr;
  AGROMACH_CUPS_FUNCTIONS(AGROMACH_CUPS_LOAD)
#undef AGROMACH_CUPS_LOAD
  if (!complete) return std::nullopt;
  return library;
}

}  // namespace

const Library* load() {
  // Looked up once, on the first call; a failure is remembered too.
  static const std::optional<Library> library = load_library();
  return library ? &*library : nullptr;
}

}  // namespace term::cups
