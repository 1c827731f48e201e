// SPDX-License-Identifier: MIT
// Step 5 of the walk-through, the analysis of the variants of the line, and
// its end: after the pause the composition dialogue begins.
#include "core/terminal.h"
#include "planner.h"

namespace obilniny {

using term::print_lines;

void variant_analysis(Planner& p) {
  blank_run(16);
  heading({"5.ANALYZA MOZNYCH VARIANT STROJOVEJ LINKY"});
  print_lines({
      "   JEDNOTLIVE LINKY POROVNAME NA ZAKLADE",
      "VELKOSTI JEDNOTKOVYCH NAKLADOV NA ICH",
      "PREVADZKU. K TOMU VYUZIJEME NASLEDOVNY",
      "POSTUP:",
      "   VYPOCITAME HODNOTU JEDNOTKOVYCH",
      "NAKLADOV PRE JEDNOTLIVE ZOSTAVY ZBEROVE-",
      "KOMPLEXU A VYBERIEME Z NICH NAJVHOD-",
      "NEJSIU PRE NASE PODMIENKY.",
  });
  enter_pause(p);
}

}  // namespace obilniny
