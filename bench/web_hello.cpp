// SPDX-License-Identifier: MIT
// The reference of the pages' weight: the smallest program emscripten makes
// into one page with the pages' own runtime choices (key waits through
// Asyncify, C++ exceptions, the WebAssembly inside the file); bench/run.sh
// builds it with
//
//   emcc -O2 -sASYNCIFY -fexceptions -sSINGLE_FILE=1 -sMINIFY_HTML=0 web_hello.cpp
#include <cstdio>

int main() {
  std::puts("hello, world");
  return 0;
}
