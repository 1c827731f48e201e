// SPDX-License-Identifier: MIT
// The planner's title and methodology walk-through, answered plainly, from
// the fixture file the end-to-end runs and the session benchmark read too.
// A script of the first k answers stops at the input of answer k; the stops
// below name those inputs.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scripted/scripted.h"

namespace walkthrough {

using Lines = std::vector<std::string>;

enum Stop : std::size_t {
  at_title_pause,
  at_page_a,  // the pauses of pages A to D
  at_page_b,
  at_page_c,
  at_page_d,
  at_S,  // step 2
  at_D,
  at_Km,
  at_step2_confirm,
  at_wd_pause,
  at_Wd,  // step 3
  at_T07,
  at_K07,
  at_step3_confirm,
  at_table_pause,    // under the combine-need table
  at_text_pause,     // under the text that follows it
  at_step4_combine,  // step 4, the transport table
  at_step4_vehicle,
  at_transport_header_pause,
  at_transport_pause,  // under its rows
  at_transport_change,
  at_straw_combine,  // step 4, the straw table
  at_straw_pause,
  at_straw_change,
  at_step5_pause,
  at_composition,  // the first question after the walk-through: the combine
};

// The stops as the enum spells them, without "at_" (for case names).
inline constexpr std::array<std::string_view, at_composition + 1> stop_names{
    "title_pause",
    "page_a",
    "page_b",
    "page_c",
    "page_d",
    "S",
    "D",
    "Km",
    "step2_confirm",
    "wd_pause",
    "Wd",
    "T07",
    "K07",
    "step3_confirm",
    "table_pause",
    "text_pause",
    "step4_combine",
    "step4_vehicle",
    "transport_header_pause",
    "transport_pause",
    "transport_change",
    "straw_combine",
    "straw_pause",
    "straw_change",
    "step5_pause",
    "composition",
};

// The answers, from the title's pause to the step-5 pause.
inline const Lines& answers() {
  static const Lines read =
      term::read_answers(AGROMACH_FIXTURES "/obilniny_walkthrough_answers.txt");
  return read;
}

// Answers [from, to) of the walk-through.
inline Lines slice(std::size_t from, std::size_t to) {
  const Lines& all = answers();
  return Lines(all.begin() + static_cast<std::ptrdiff_t>(from),
               all.begin() + static_cast<std::ptrdiff_t>(to));
}

// The first `count` answers: a script that stops at the input `count`.
inline Lines first(std::size_t count) {
  return slice(0, count);
}

// The whole walk-through as typed keys.
inline std::string keys() {
  return term::typed_answers(answers());
}

}  // namespace walkthrough
