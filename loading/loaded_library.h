// SPDX-License-Identifier: MIT
// A shared library loaded at its first use rather than at start-up, with a
// table of its functions: SDL for the window, libcups for a CUPS queue.
#pragma once

#include <dlfcn.h>

#include <optional>

namespace term::loaded {

// Points `function` at the library's function `name`; false when it has none.
template <typename Function>
bool take(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

// The table of the library `file`, loaded at the first call and kept for the
// run; nullptr when the library cannot be loaded or `take_all` finds a
// function missing.
template <typename Table>
const Table* load_once(const char* file, bool (*take_all)(void* handle, Table& table)) {
  static const std::optional<Table> table = [&]() -> std::optional<Table> {
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    Table taken;
    if (!take_all(handle, taken)) return std::nullopt;
    return taken;
  }();
  return table ? &*table : nullptr;
}

}  // namespace term::loaded
