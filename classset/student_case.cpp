// SPDX-License-Identifier: MIT
#include "classset/student_case.h"

#include "classset/draw.h"

namespace classset {

// Each value list of the class file yields one pick, kept with its rule in file order; find() then
// looks a pick up by the rule's exact name.
const Decimal* StudentCase::find(std::string_view name) const {
  for (const CaseValue& each : values) {
    if (each.rule->name == name) return &each.value;
  }
  return nullptr;
}

StudentCase draw_case(const ClassFile& file, const Student& student) {
  StudentCase drawn;
  drawn.student = &student;
  for (const PossibleValues& possible : file.values) {
    // A single possible value needs no generator; drawing from one would give index 0 as well.
    const std::uint64_t index =
        possible.size() == 1
            ? 0
            : draw_index(file.seed, student.identifier, possible.rule->name, possible.size());
    drawn.values.push_back({possible.rule, possible.at(index)});
  }
  return drawn;
}

}  // namespace classset
