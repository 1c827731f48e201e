// SPDX-License-Identifier: MIT
// Step 3 of the walk-through: the combines of each type that a daily output
// Wd needs, for 80 % to 120 % of it. The Wd typed here replaces the one step
// 2 computed; the entry repeats while its Y/N answer is "N" or "n". Nothing
// is checked before dividing: a zero divisor ends the run through the fault
// report.
#include "core/terminal.h"
#include "planner.h"
#include "results/results.h"

namespace obilniny {

using term::divide;
using term::Extended;
using term::floor_of;
using term::line_end;
using term::no_line_end;
using term::print_lines;
using term::print_number;
using term::print_text;
using term::set_color;
using term::store;
using term::tab_to;

namespace {

// The tab column of each of the nine levels (index 1..9).
constexpr std::array<int, 10> level_columns{0, 6, 11, 16, 21, 25, 29, 34, 39, 44};

// All nine counts of a row first, then the row.
void combine_need_row(Planner& p, const KeyLinkCombine& row) {
  p.W1 = row.W1;
  p.fifth_of_Wd = store(divide(p.Wd, 5.0f));
  for (std::size_t k = 1; k <= 9; ++k) {
    const auto i = static_cast<Single>(k);
    p.level_output[k] = store((Extended{p.Wd} - p.fifth_of_Wd) +
                              divide((Extended{i} - 1.0f) * p.fifth_of_Wd, 4.0f));
    p.combine_need[k] = store(divide(p.level_output[k], Extended{p.K07} * p.T07 * p.W1));
    p.combine_count[k] = store(floor_of(Extended{p.combine_need[k]} + 1.0f));
  }
  results::print_text(row.label);
  for (std::size_t k = 1; k <= 9; ++k) {
    tab_to(level_columns[k]);
    results::print_number(p.combine_count[k], k == 9 ? line_end : no_line_end);
  }
}

}  // namespace

void combine_need_step(Planner& p) {
  heading({"3.VOLBA KLUCOVEHO CLANKU STROJOVEJ LINKY", "  A VYPOCET JEHO VYKONNOSTI"});
  print_lines({
      "   ZA KLUCOVY CLANOK LINKY NA ZBER",
      "OBILNIN SA POVAZUJE OBILNY KOMBAJN.",
      "   VYBERIEME TYP KOMBAJNU, AKO AJ",
      "STROJE DO DALSICH CLANKOV LINKY.",
      "   PRIEMERNU POTREBU OBILNYCH KOMBAJNOV",
      "STANOVIME NA ZAKLADE:",
      "- NUTNEJ DENNEJ VYKONNOSTI -Wd-",
      "- DLZKY TRVANIA PRACOVNEJ SMENY -T07-",
      "- SUCINITELA VYUZITIA PRACOVNEJ SMENY -K07-",
      "- HODINOVEJ VYKONNOSTI KOMBAJNU -W1-",
      "   POCET OBILNYCH KOMBAJNOV VYPOCITAME",
      "ZO VZTAHU:",
  });
  set_color(5);
  print_text("          n=Wd/(W1*T07*K07)  [ks]", line_end);

  // The Wd typed here replaces the one step 2 computed.
  set_color(11);
  confirmed_entry({"", "VLOZTE DO PAMATI POCITACA UDAJE PRE", "VASU ULOHU:"},
                  {{"Wd=?", &p.Wd}, {"T07=?", &p.T07}, {"K07=?", &p.K07}},
                  "SU UDAJE ZADANE SPRAVNE Y/N", p.step3_confirm_answer);

  blank_run(10);
  credit_block();
  blank_run(1);

  set_color(5);
  print_text("POTREBA OBILNYCH KOMBAJNOV", line_end);
  heading_rule(26);
  blank_run(1);
  table_rule();
  results::begin_table("Potreba kombajnov", {{"TYP OK", ""},
                                             {"-20%", "ks"},
                                             {"-15%", "ks"},
                                             {"-10%", "ks"},
                                             {"-5%", "ks"},
                                             {"0", "ks"},
                                             {"+5%", "ks"},
                                             {"+10%", "ks"},
                                             {"+15%", "ks"},
                                             {"+20%", "ks"}});
  results::print_text("TYP OK");
  tab_to(14);
  results::print_text("NUTNA DENNA VYKONNOST ");
  results::print_number(p.Wd);
  results::print_text("[ha]", line_end);
  results::begin_heading();
  tab_to(6);
  results::print_text("-20% -15% -10%  -5%  0  +5% +10% +15% +20%", line_end);
  table_rule();
  results::begin_rows();
  for (const auto& row : key_link_combines) combine_need_row(p, row);
  results::end_table();
  table_rule();

  set_color(11);
  enter_pause(p);
  blank_run(15);
  print_lines({
      "   SKUTOCNA POTREBA OBILNYCH KOMBAJNOV",
      "SA MOZE V ZAVISLOSTI OD DYNAMIKY ZRENIA",
      "OBILNIN MENIT, CO MOZE VIEST ALEBO",
      "K NEDOSTATKU OK, A Z TOHO VYPLYVAJUCIM",
      "STRATAM ONESKORENYM ZBEROM, ALEBO",
      "K PREBYTKU OK, A Z TOHO VYPLYVAJUCIM",
      "DODATKOVYM NAKLADOM NA ICH PREVADZKU.",
      "   PRETO JE POTREBNE K NAVRHU POCTU",
      "OBILNYCH KOMBAJNOV PRISTUPOVAT ZVLAST",
      "ZODPOVEDNE.",
  });
  enter_pause(p);
  blank_run(10);
}

}  // namespace obilniny
