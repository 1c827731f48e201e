// SPDX-License-Identifier: MIT
#include "classset/program_values.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "messages/messages.h"
#include "obilniny/catalogue.h"
#include "plowcost/comparison.h"

namespace classset {

namespace {

// Said where a value's 0 is refused, in the user's language.
constexpr std::string_view divides =
    term::to_translate("the program divides by it, and a run with 0 ends in a fault");

// The shortest decimal that reads back as the float: 0.95f is "0.95".
std::string shortest_text(Single value) {
  std::array<char, 32> digits{};
  // Without a precision, to_chars picks the shortest digits that round-trip. It writes no
  // terminating zero, so the string's end comes from the returned pointer.
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return {digits.data(), written.ptr};
}

// The reason for refusing 0 is held as a view, so the text passed in must outlive the rule; the
// literals used here do.
ValueRule rule_of(std::string_view name, std::string usual, std::string_view zero_refused = {},
                  int machines = 0) {
  ValueRule rule;
  rule.name = name;
  rule.usual = std::move(usual);
  rule.zero_refused = zero_refused;
  rule.machines = machines;
  return rule;
}

std::vector<ValueRule> obilniny_rules() {
  // The highest pick is the catalogue's own size, so it follows when a machine is added.
  const auto machines = [](const auto& catalogue) { return static_cast<int>(catalogue.size()); };
  return {
      rule_of("S", "1000"),
      rule_of("D", "10", divides),
      rule_of("Km", "0.8", divides),
      rule_of("T07", "10", divides),
      rule_of("K07", "0.7", divides),
      rule_of("combine", "1", {}, machines(obilniny::combines)),
      rule_of("vehicle", "1", {}, machines(obilniny::vehicles)),
      rule_of("straw", "1", {}, machines(obilniny::straw_sets)),
      rule_of("J", "5", term::to_translate("the program asks for J again when it is 0")),
  };
}

std::vector<ValueRule> plowcost_rules() {
  std::vector<ValueRule> rules;
  for (const plowcost::InputValue& input : plowcost::input_values_in_order()) {
    // Told apart by the member each input fills, not by its name; only these two outputs refuse 0
    // here.
    const bool output =
        input.value == &plowcost::CostModel::W1 || input.value == &plowcost::CostModel::W2;
    // An input without a built-in value leaves the usual text empty.
    ValueRule rule = rule_of(input.name, input.built_in ? shortest_text(*input.built_in) : "",
                             output ? divides : std::string_view{});
    if (input.value == &plowcost::CostModel::C1) {
      rule.lowest = plowcost::c1_lowest;
      rule.highest = plowcost::c1_highest;
    }
    // Shares are recognised by the name's first letter alone, so an input whose name begins with G
    // gets the limit of 100.
    rule.share = input.name.front() == 'G';
    rules.push_back(rule);
  }
  return rules;
}

}  // namespace

const ProgramValues& program_values(Program program) {
  // The table below holds spans into these two vectors, so they are static as well and built
  // before it.
  static const std::vector<ValueRule> obilniny = obilniny_rules();
  static const std::vector<ValueRule> plowcost = plowcost_rules();
  static const ProgramValues both[] = {
      {Program::obilniny, "obilniny", obilniny, false},
      {Program::plowcost, "plowcost", plowcost, true},
  };
  // The index must match the order of the rows above.
  return both[program == Program::obilniny ? 0 : 1];
}

const ValueRule* find_value(const ProgramValues& program, std::string_view name) {
  // Folds ASCII letters only, whatever the locale: 'K' (75) becomes 'k' (107), so "km" finds "Km".
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const ValueRule& rule : program.values) {
    if (rule.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = lower(rule.name[i]) == lower(name[i]);
    // The pointer leads into the program's own table, not to a copy.
    if (same) return &rule;
  }
  return nullptr;
}

}  // namespace classset
