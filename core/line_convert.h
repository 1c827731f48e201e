// SPDX-License-Identifier: MIT
// Conversion of a typed line into the value a line input returns.
//
// A number line: leading blanks; an optional sign; digits with at most one
// decimal point; an optional exponent (E or D in either case, optional sign,
// digits); or a whole number written "&H..." (hexadecimal), "&O..." or
// "&..." (octal). Blanks and tabs between the characters are ignored
// ("1 000" is 1000, "- 2 .5" is -2.5); trailing blanks are allowed; anything
// else refuses the line. A line without any digit is 0. The value is formed
// from the first 18 significant digits and rounded to the nearest Single.
//
// A text line: leading blanks skipped; a text that begins with a double quote
// runs to the next quote (blanks and commas included) and only blanks may
// follow it; otherwise the text runs to the end of the line with trailing
// spaces (not tabs) removed, and a comma refuses the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/arith.h"

namespace term {

enum class NumberLineStatus { accepted, refused, overflow };

struct NumberLine {
  NumberLineStatus status = NumberLineStatus::refused;
  Single value = 0;  // meaningful when accepted
};

NumberLine convert_number_line(std::string_view line);

// The text of the line, or nothing when the line is refused.
std::optional<std::string> convert_text_line(std::string_view line);

}  // namespace term
