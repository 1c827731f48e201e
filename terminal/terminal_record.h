// The one terminal record of a run, shared by the library's own files.
#pragma once

#include "terminal.h"

namespace term {

struct TerminalRecord {
  ScreenModel screen;
  Presentation* display = nullptr;
  RunSettings settings;
};

TerminalRecord& record();

// Shows the model and waits for one key.
Key wait_key();

}  // namespace term
