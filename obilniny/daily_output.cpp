// SPDX-License-Identifier: MIT
// Step 2 of the walk-through: the required daily output Wd of the line from
// S, D and Km. The entry repeats while its Y/N answer is "N" or "n". Nothing
// is checked before dividing: a zero divisor ends the run through the fault
// report.
#include "core/terminal.h"
#include "planner.h"
#include "results/results.h"

namespace obilniny {

using term::divide;
using term::Extended;
using term::line_end;
using term::print_lines;
using term::print_number;
using term::print_text;
using term::set_color;
using term::store;

void daily_output_step(Planner& p) {
  heading({"2.STANOVENIE NUTNEJ DENNEJ VYKONNOSTI", "  STROJOVEJ LINKY"});
  print_lines({
      "   V TOMTO BODE ZOHLADNUJEME NASLEDOVNE",
      "FAKTORY:",
      "- CELKOVY ROZSAH PRACE  S [ha,t,...]",
      "- ATL JEJ VYKONANIA     D [dni,hod,...]",
      "- PRAVDEPODOBNOST PRIAZNIVEHO POCASIA  Km",
      "",
      "   NUTNU DENNU VYKONNOST STROJOVEJ",
      "LINKY POTOM ZA PREDPOKLADU ROVNOMERNEHO",
      "DOZRIEVANIA OBILNIN VYPOCITAME PODLA ",
      "VZTAHU:",
  });
  set_color(5);
  print_text("       Wd=S/(D*Km)       [ha,t/den]", line_end);

  set_color(11);
  confirmed_entry({"", "VLOZTE DO PAMATI POCITACA UDAJE PRE", "VASU ULOHU:", ""},
                  {{"S=?", &p.S}, {"D=?", &p.D}, {"Km=?", &p.Km}}, "SU UDAJE ZADANE SPRAVNE, Y/N",
                  p.step2_confirm_answer);

  p.Wd = store(divide(p.S, Extended{p.Km} * p.D));
  blank_run(2);
  set_color(5);
  results::begin_table("Denna vykonnost", {});
  results::begin_rows();
  results::print_text("NUTNA DENNA VYKONNOST Wd=");
  results::print_number(p.Wd);
  results::print_text("[ha/den]", line_end);
  results::end_table();
  set_color(11);
  blank_run(1);
  enter_pause(p);
  blank_run(3);
}

}  // namespace obilniny
