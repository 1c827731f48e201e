// SPDX-License-Identifier: MIT
// The one free format in which every number is shown, on the screen and on
// the printer: a sign position ("-" or a blank), at most seven significant
// digits rounded half away from zero, no zero before the decimal point, no
// trailing zeros, an exponent form ("1.234568E+07", "1E-08") for magnitudes
// the fixed form cannot hold in seven digits, and one trailing blank.
//
//   format_number(0.5f)       == " .5 "
//   format_number(-1.0f)      == "-1 "
//   format_number(12345678.f) == " 1.234568E+07 "
#pragma once

#include <string>

#include "core/arith.h"

namespace term {

std::string format_number(Single value);

}  // namespace term
