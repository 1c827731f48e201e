// SPDX-License-Identifier: MIT
// The printer of a run that names none (no --printer): the host's first
// line printer when there is one that opens (printing/line_printer.h), else
// the CUPS default destination when a CUPS server answers and has one
// (printing/cups_printer.h, in a build with CUPS), else "Device
// unavailable". It is chosen at the first byte printed, so that a run that
// prints nothing asks no server and loads no libcups.
#pragma once

#include <vector>

#include "core/printer.h"

namespace term {

PrinterDeviceMaker default_printer();

// The device of the first of `candidates`, in order, whose open() finds it
// there (anything but unavailable: a server that does not answer is there
// and times out); unavailable when none is.
PrinterDeviceMaker first_available(std::vector<PrinterDeviceMaker> candidates);

}  // namespace term
