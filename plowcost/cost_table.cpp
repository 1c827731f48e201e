// SPDX-License-Identifier: MIT
// The cost table on the screen or the printer and the listing of the entered
// values. The numbers are computed through the cost model right where the
// table reaches them: each row right before it is output.
#include <array>
#include <string>
#include <string_view>

#include "comparison.h"
#include "core/terminal.h"
#include "cost_model.h"
#include "results/results.h"

namespace plowcost {

using term::line_end;
using term::LineEnd;
using term::no_line_end;

namespace {

// The print operations of one target. A printer fault names the statement
// that printed, as the printer operations themselves would. What `text` and
// `number` print goes into the run's results as well; decoration (the
// rules, the headings, blank lines) goes through `plain_text` alone.
class Output {
 public:
  explicit Output(Target target) : target_(target) {}

  void text(std::string_view s, LineEnd end = no_line_end,
            term::Where where = term::Where::current()) const {
    plain_text(s, no_line_end, where);
    results::add_text(s);
    if (end) line_end_of_result(where);
  }
  void number(Single value, LineEnd end = no_line_end,
              term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::print_number(term::printer, value, no_line_end, where);
    } else {
      term::print_number(value);
    }
    results::add_number(value);
    if (end) line_end_of_result(where);
  }
  void plain_text(std::string_view s, LineEnd end = no_line_end,
                  term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::print_text(term::printer, s, end, where);
    } else {
      term::print_text(s, end);
    }
  }
  void tab(int n, term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::tab_to(term::printer, n, where);
    } else {
      term::tab_to(n);
    }
  }
  void blank(term::Where where = term::Where::current()) const { plain_text("", line_end, where); }
  void line_end_of_result(term::Where where) const {
    blank(where);
    results::end_line();
  }
  // 60 asterisks, one item each.
  void star_row(term::Where where = term::Where::current()) const {
    for (int i = 0; i < 60; ++i) plain_text("*", no_line_end, where);
    blank(where);
  }

 private:
  Target target_;
};

// tab, "name=", value: one field of a labelled line.
void field(const Output& o, int column, std::string_view name, Single value,
           LineEnd end = no_line_end) {
  o.tab(column);
  o.text(name);
  o.number(value, end);
}

void title_line(const Output& o, const CostModel& m) {
  o.text("TABULKA NAKLADOV PRI C1=");
  o.tab(28);
  o.number(m.C1);
  o.text("[Sk]", line_end);
}

// A label, then at column 38 "name=", the value and its unit.
void value_line(const Output& o, std::string_view label, std::string_view name, Single value,
                std::string_view unit) {
  o.text(label);
  field(o, 38, name, value);
  o.text(unit, line_end);
}

void cost_lines(const Output& o, const CostModel& m) {
  value_line(o, "STALE NAKLADY PRVEJ SUPRAVY", "Nk1=", m.Nk1, "[Sk/rok]");
  value_line(o, "STALE NAKLADY DRUHEJ SUPRAVY", "Nk2=", m.Nk2, "[Sk/rok]");
  value_line(o, "PREMENNE NAKLADY PRVEJ SUPRAVY", "Nv1=", m.Nv1, "[Sk/ha]");
  value_line(o, "PREMENNE NAKLADY DRUHEJ SUPRAVY", "Nv2=", m.Nv2, "[Sk/ha]");
}

// Column heads one column right of the row's tab columns, so that the digits
// of a number, behind its sign blank, start under them.
void head_line(const Output& o, const std::array<std::string_view, 5>& heads) {
  static constexpr std::array<int, 5> columns{0, 14, 27, 40, 53};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    o.tab(columns[i]);
    o.text(heads[i], i + 1 == heads.size() ? line_end : no_line_end);
  }
}

void label_line(const Output& o) {
  results::begin_heading();
  head_line(o, {"Wr", "Nk1", "Nm1", "Nk2", "Nm2"});
}
void units_line(const Output& o) {
  head_line(o, {"ha", "Sk/ha", "Sk/ha", "Sk/ha", "Sk/ha"});
}

// The row of one annual output.
void table_row(const Output& o, const CostModel& m, const UnitCosts& u) {
  o.tab(0);
  o.number(u.Wr);
  o.tab(13);
  o.number(fixed_cost_per_ha(m.Nk1, u.Wr));
  o.tab(26);
  o.number(u.Nm1);
  o.tab(39);
  o.number(fixed_cost_per_ha(m.Nk2, u.Wr));
  o.tab(52);
  o.number(u.Nm2, line_end);
}

void table_rows(const Output& o, const CostModel& m) {
  results::begin_rows();
  cost_loop(m, table_step, [&](const UnitCosts& u) { table_row(o, m, u); });
  results::end_rows();
}

// The table of one price C1 in the results: the title and the set costs
// above its rows, the crossing below them.
void begin_cost_table(const CostModel& m, results::Target target) {
  const std::string name = "Tabulka C1=" + std::string(results::number_cell(m.C1).trimmed()) +
                           (target == results::Target::printer ? " tlac" : "");
  results::begin_table(
      name, {{"Wr", "ha"}, {"Nk1", "Sk/ha"}, {"Nm1", "Sk/ha"}, {"Nk2", "Sk/ha"}, {"Nm2", "Sk/ha"}},
      target);
}

void break_even_lines(const Output& o, const CostModel& m) {
  value_line(o, "SURADNICA VYKONNOSTI", "X=", m.X, "[ha]");
  value_line(o, "SURADNICA NAKLADOV", "Y1=", m.Y1, "[Sk/ha]");
  value_line(o, "SURADNICA NAKLADOV", "Y2=", m.Y2, "[Sk/ha]");
}

}  // namespace

void show_screen_table(CostModel& m) {
  const Output o(Target::screen);
  begin_cost_table(m, results::Target::screen);
  title_line(o, m);
  o.blank();
  compute_set_costs(m);
  cost_lines(o, m);
  o.star_row();
  o.plain_text("VPLYV ROCNEJ VYKONNOSTI NA VELKOST NAKLADOV", line_end);
  o.blank();
  o.star_row();
  label_line(o);
  units_line(o);
  o.blank();
  o.star_row();
  pause();
  table_rows(o, m);
  compute_break_even(m);
  o.blank();
  o.star_row();
  o.plain_text("SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV", line_end);
  o.blank();
  break_even_lines(o, m);
  results::end_table();
  o.blank();
}

void print_printer_table(CostModel& m) {
  const Output o(Target::printer);
  o.blank();
  o.blank();
  compute_set_costs(m);
  begin_cost_table(m, results::Target::printer);
  title_line(o, m);
  o.blank();
  cost_lines(o, m);
  o.star_row();
  o.plain_text("VPLYV ROCNEJ VYKONNOSTI NA VELKOST NAKLADOV", line_end);
  o.star_row();
  label_line(o);
  units_line(o);
  o.star_row();
  table_rows(o, m);
  o.star_row();
  compute_break_even(m);
  o.plain_text("SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV", line_end);
  o.blank();
  break_even_lines(o, m);
  results::end_table();
}

void show_value_listing(const CostModel& m, Target target) {
  const Output o(target);
  o.blank();
  if (target == Target::screen) term::set_color(11);
  o.plain_text("VYPIS ZADANYCH HODNOT", line_end);
  o.blank();
  results::begin_table(
      target == Target::printer ? "Vypis hodnot tlac" : "Vypis hodnot", {},
      target == Target::printer ? results::Target::printer : results::Target::screen);
  results::begin_rows();

  struct Machine {
    std::string_view A, U, K, G;
    Single a, u, k, g;
  };
  const std::array<Machine, 4> machines{{
      {"A1=", "U1=", "K1=", "G1=", m.A1, m.U1, m.K1, m.G1},
      {"A2=", "U2=", "K2=", "G2=", m.A2, m.U2, m.K2, m.G2},
      {"A3=", "U3=", "K3=", "G3=", m.A3, m.U3, m.K3, m.G3},
      {"A4=", "U4=", "K4=", "G4=", m.A4, m.U4, m.K4, m.G4},
  }};
  for (const Machine& machine : machines) {
    field(o, 0, machine.A, machine.a);
    field(o, 12, machine.U, machine.u);
    field(o, 20, machine.K, machine.k);
    field(o, 28, machine.G, machine.g, line_end);
  }
  field(o, 0, "C2=", m.C2);
  field(o, 15, "C3=", m.C3);
  field(o, 30, "C4=", m.C4, line_end);
  field(o, 0, "Z1=", m.Z1);
  field(o, 15, "O1=", m.O1);
  field(o, 30, "P1=", m.P1, line_end);
  field(o, 0, "Z2=", m.Z2);
  field(o, 15, "O2=", m.O2);
  field(o, 30, "P2=", m.P2, line_end);
  field(o, 0, "W1=", m.W1);
  field(o, 15, "W2=", m.W2, line_end);
  results::end_rows();
  results::end_table();
}

}  // namespace plowcost
