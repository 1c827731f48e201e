// SPDX-License-Identifier: MIT
// The answers of a run in a web page's address, so that the address shares
// the run: its fragment is
//
//   PROGRAM=ANSWER,ANSWER,...,
//
// the program's name, "=", then each answer given so far followed by a
// comma, in order: "plowcost=,,,1,600000,1," is the three pauses, the
// built-in sets, the price and the table on the screen. An answer keeps its
// letters, digits and ". - _ ~" as they are and writes every other
// character as % and two hexadecimal digits ("1%2C5" for "1,5"); an empty
// answer (Enter alone) is nothing before its comma. The answers are the
// lines of a scenario file (scenario.h), with its rules: printable ASCII,
// at most 255 characters each.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scenario/scenario.h"

namespace scenario {

// The fragment, without its "#", of the answers given so far.
std::string address_fragment(std::string_view program, const std::vector<std::string>& answers);

// The answers of a fragment (without its "#") for `program`, or what is
// wrong with it; ReadError::line is then the number of the answer that
// shows it (from 1), 0 for the fragment as a whole.
std::variant<std::vector<std::string>, ReadError> parse_address_fragment(std::string_view fragment,
                                                                         std::string_view program);

}  // namespace scenario
