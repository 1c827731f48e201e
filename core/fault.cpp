// SPDX-License-Identifier: MIT
#include "core/fault.h"

namespace term {

std::string short_locator(const Where& where) {
  std::string file = where.file;
  if (auto slash = file.find_last_of('/'); slash != std::string::npos) file.erase(0, slash + 1);
  return file + ":" + std::to_string(where.line);
}

void raise_fault(const std::string& text, Where where) {
  throw Fault(text, short_locator(where));
}

}  // namespace term
