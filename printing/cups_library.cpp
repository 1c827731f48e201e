// SPDX-License-Identifier: MIT
#include "printing/cups_library.h"

#include "loading/loaded_library.h"

namespace term::cups {

namespace {

// A server that asks for a password would have libcups ask for it on the
// terminal, over the screen, and wait there for an answer: none is given,
// and the server refuses the request.
const char* no_password(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/,
                        const char* /*resource*/, void* /*data*/) {
  return nullptr;
}

bool take_all(void* handle, Library& library) {
  bool complete = true;
#define AGROMACH_CUPS_TAKE(name) complete = loaded::take(handle, #name, library.name) && complete;
  AGROMACH_CUPS_FUNCTIONS(AGROMACH_CUPS_TAKE)
#undef AGROMACH_CUPS_TAKE
  if (complete) library.cupsSetPasswordCB2(no_password, nullptr);
  return complete;
}

}  // namespace

const Library* load() {
  return loaded::load_once<Library>("libcups.so.2", take_all);
}

}  // namespace term::cups
