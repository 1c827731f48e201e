// SPDX-License-Identifier: MIT
// The one terminal record of a run, shared by the library's own files.
#pragma once

#include <memory>

#include "core/printer.h"
#include "core/terminal.h"

namespace term {

struct TerminalRecord {
  ScreenModel screen;
  Presentation* display = nullptr;
  RunSettings settings;
  // Made at the first printer operation of the run; closed with the record.
  std::unique_ptr<Printer> printer;
};

TerminalRecord& record();

// The record for an operation on the screen (text, drawing, input): the
// program has gone back from the printer to the screen, so a printout in
// progress is ended first (Printer::end_printout).
TerminalRecord& screen_record();

// Closes the run's printer if it was opened; a fault of the device is
// raised as a Fault at the last print statement.
void close_printer();

// Shows the screen model on the presentation; from then on the model
// records only what changes after it.
void present_screen(TerminalRecord& r);

// Shows the model and waits for one key.
Key wait_key();

}  // namespace term
