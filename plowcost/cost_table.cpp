// The cost table on the screen or the printer, the cost loop that fills it
// (or the graph), and the listing of the entered values. The numbers are
// computed through the cost model right where the table reaches them.
#include <array>
#include <string_view>

#include "comparison.h"
#include "cost_model.h"
#include "terminal.h"

namespace plowcost {

using term::line_end;
using term::LineEnd;
using term::no_line_end;

namespace {

// The print operations of one target. A printer fault names the statement
// that printed, as the printer operations themselves would.
class Output {
 public:
  explicit Output(Target target) : target_(target) {}

  void text(std::string_view s, LineEnd end = no_line_end,
            term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::print_text(term::printer, s, end, where);
    } else {
      term::print_text(s, end);
    }
  }
  void number(Single value, LineEnd end = no_line_end,
              term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::print_number(term::printer, value, end, where);
    } else {
      term::print_number(value, end);
    }
  }
  void tab(int n, term::Where where = term::Where::current()) const {
    if (target_ == Target::printer) {
      term::tab_to(term::printer, n, where);
    } else {
      term::tab_to(n);
    }
  }
  void blank(term::Where where = term::Where::current()) const { text("", line_end, where); }
  // 60 asterisks, one item each.
  void star_row(term::Where where = term::Where::current()) const {
    for (int i = 0; i < 60; ++i) text("*", no_line_end, where);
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

void title_line(const Output& o, const Comparison& c) {
  o.text("TABULKA NAKLADOV PRI C1=");
  o.tab(28);
  o.number(c.C1);
  o.text("[Sk]", line_end);
}

// A label, then at column 38 "name=", the value and its unit.
void value_line(const Output& o, std::string_view label, std::string_view name, Single value,
                std::string_view unit) {
  o.text(label);
  field(o, 38, name, value);
  o.text(unit, line_end);
}

void cost_lines(const Output& o, const Comparison& c) {
  value_line(o, "STALE NAKLADY PRVEJ SUPRAVY", "Nk1=", c.Nk1, "[Sk/rok]");
  value_line(o, "STALE NAKLADY DRUHEJ SUPRAVY", "Nk2=", c.Nk2, "[Sk/rok]");
  value_line(o, "PREMENNE NAKLADY PRVEJ SUPRAVY", "Nv1=", c.Nv1, "[Sk/ha]");
  value_line(o, "PREMENNE NAKLADY DRUHEJ SUPRAVY", "Nv2=", c.Nv2, "[Sk/ha]");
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
  head_line(o, {"Wr", "Nk1", "Nm1", "Nk2", "Nm2"});
}
void units_line(const Output& o) {
  head_line(o, {"ha", "Sk/ha", "Sk/ha", "Sk/ha", "Sk/ha"});
}

// One row at the current Wr.
void table_row(const Output& o, const Comparison& c) {
  o.tab(0);
  o.number(c.Wr);
  o.tab(13);
  o.number(fixed_cost_per_ha(c.Nk1, c.Wr));
  o.tab(26);
  o.number(c.Nm1);
  o.tab(39);
  o.number(fixed_cost_per_ha(c.Nk2, c.Wr));
  o.tab(52);
  o.number(c.Nm2, line_end);
}

void break_even_lines(const Output& o, const Comparison& c) {
  value_line(o, "SURADNICA VYKONNOSTI", "X=", c.X, "[ha]");
  value_line(o, "SURADNICA NAKLADOV", "Y1=", c.Y1, "[Sk/ha]");
  value_line(o, "SURADNICA NAKLADOV", "Y2=", c.Y2, "[Sk/ha]");
}

}  // namespace

// Each row or pair of points is computed right before it is output.
void run_cost_loop(Comparison& c, Target target) {
  if (c.graph_answer == 1.0f) {
    cost_loop(c, graph_step, [&] { plot_cost_points(c); });
  } else {
    const Output o(target);
    cost_loop(c, table_step, [&] { table_row(o, c); });
  }
}

void show_screen_table(Comparison& c) {
  const Output o(Target::screen);
  title_line(o, c);
  o.blank();
  compute_set_costs(c);
  cost_lines(o, c);
  o.star_row();
  o.text("VPLYV ROCNEJ VYKONNOSTI NA VELKOST NAKLADOV", line_end);
  o.blank();
  o.star_row();
  label_line(o);
  units_line(o);
  o.blank();
  o.star_row();
  pause();
  run_cost_loop(c, Target::screen);
  compute_break_even(c);
  o.blank();
  o.star_row();
  o.text("SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV", line_end);
  o.blank();
  break_even_lines(o, c);
  o.blank();
}

void print_printer_table(Comparison& c) {
  const Output o(Target::printer);
  o.blank();
  o.blank();
  compute_set_costs(c);
  title_line(o, c);
  o.blank();
  cost_lines(o, c);
  o.star_row();
  o.text("VPLYV ROCNEJ VYKONNOSTI NA VELKOST NAKLADOV", line_end);
  o.star_row();
  label_line(o);
  units_line(o);
  o.star_row();
  run_cost_loop(c, Target::printer);
  o.star_row();
  compute_break_even(c);
  o.text("SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV", line_end);
  o.blank();
  break_even_lines(o, c);
}

void show_value_listing(const Comparison& c, Target target) {
  const Output o(target);
  o.blank();
  if (target == Target::screen) term::set_color(11);
  o.text("VYPIS ZADANYCH HODNOT", line_end);
  o.blank();

  struct Machine {
    std::string_view A, U, K, G;
    Single a, u, k, g;
  };
  const std::array<Machine, 4> machines{{
      {"A1=", "U1=", "K1=", "G1=", c.A1, c.U1, c.K1, c.G1},
      {"A2=", "U2=", "K2=", "G2=", c.A2, c.U2, c.K2, c.G2},
      {"A3=", "U3=", "K3=", "G3=", c.A3, c.U3, c.K3, c.G3},
      {"A4=", "U4=", "K4=", "G4=", c.A4, c.U4, c.K4, c.G4},
  }};
  for (const Machine& m : machines) {
    field(o, 0, m.A, m.a);
    field(o, 12, m.U, m.u);
    field(o, 20, m.K, m.k);
    field(o, 28, m.G, m.g, line_end);
  }
  field(o, 0, "C2=", c.C2);
  field(o, 15, "C3=", c.C3);
  field(o, 30, "C4=", c.C4, line_end);
  field(o, 0, "Z1=", c.Z1);
  field(o, 15, "O1=", c.O1);
  field(o, 30, "P1=", c.P1, line_end);
  field(o, 0, "Z2=", c.Z2);
  field(o, 15, "O2=", c.O2);
  field(o, 30, "P2=", c.P2, line_end);
  field(o, 0, "W1=", c.W1);
  field(o, 15, "W2=", c.W2, line_end);
}

}  // namespace plowcost
