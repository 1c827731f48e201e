// SPDX-License-Identifier: MIT
#include "printing/cups_library.h"

#include "loading/loaded_library.h"

namespace term::cups {

namespace {

bool take_all(void* handle, Library& library) {
  bool complete = true;
#define AGROMACH_CUPS_TAKE(name) \
  complete = loaded::take(handle, "cups" #name, library.name) && complete;
  AGROMACH_CUPS_FUNCTIONS(AGROMACH_CUPS_TAKE)
#undef AGROMACH_CUPS_TAKE
  return complete;
}

}  // namespace

const Library* load() {
  return loaded::load_once<Library>("libcups.so.2", take_all);
}

}  // namespace term::cups
