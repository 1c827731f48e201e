// SPDX-License-Identifier: MIT
// A student's case: the value each line of the class file draws for the
// student, in the order the program asks for them.
#pragma once

#include <vector>

#include "classset/class_file.h"

namespace classset {

struct CaseValue {
  const ValueRule* rule = nullptr;
  Decimal value;
};

struct StudentCase {
  const Student* student = nullptr;
  std::vector<CaseValue> values;

  // The value of `name`'s rule, or nothing when the case does not give it.
  const Decimal* find(std::string_view name) const;
};

StudentCase draw_case(const ClassFile& file, const Student& student);

}  // namespace classset
