// SPDX-License-Identifier: MIT
// libcups, loaded when a CUPS queue is printed to rather than at start-up: a
// run that prints to no queue never maps the library and the thirty
// libraries it brings, which would double plowcost's time to its first
// screen and its memory.
#pragma once

#include <cups/cups.h>

namespace term::cups {

// The libcups functions the CUPS printer calls.
#define AGROMACH_CUPS_FUNCTIONS(X) \
  X(cupsDoRequest)                 \
  X(cupsEncryption)                \
  X(cupsGetDefault2)               \
  X(cupsGetResponse)               \
  X(cupsLastError)                 \
  X(cupsSendRequest)               \
  X(cupsServer)                    \
  X(cupsSetPasswordCB2)            \
  X(cupsUser)                      \
  X(cupsWriteRequestData)          \
  X(httpAssembleURI)               \
  X(httpClose)                     \
  X(httpConnect2)                  \
  X(httpError)                     \
  X(httpReconnect2)                \
  X(httpSetTimeout)                \
  X(ippAddString)                  \
  X(ippDelete)                     \
  X(ippLength)                     \
  X(ippNewRequest)                 \
  X(ippPort)

struct Library {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member.
#define AGROMACH_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  AGROMACH_CUPS_FUNCTIONS(AGROMACH_CUPS_POINTER)
#undef AGROMACH_CUPS_POINTER
};

// The library, loaded at the first call; nullptr when it cannot be loaded or
// lacks a function.
const Library* load();

}  // namespace term::cups
