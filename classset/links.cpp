// SPDX-License-Identifier: MIT
#include "classset/links.h"

#include "scenario/address.h"

namespace classset {

// Builds a tab-separated table with a link per student, in the order given. The part before '#' is
// worked out once, since it depends on page and program alone; only the fragment comes from the
// student's answers.
std::string page_address(const std::optional<std::string>& page, std::string_view program) {
  std::string file = std::string(program) + ".html";
  if (!page) return file;
  return page->ends_with('/') ? *page + file : *page;
}

std::string links_file(const std::optional<std::string>& page, std::string_view program,
                       const std::vector<StudentLink>& links) {
  const std::string address = page_address(page, program);
  std::string text = "ID\tMeno\tOdkaz\n";
  for (const StudentLink& link : links) {
    // A copy, because a tab inside a name would shift the address into a fourth column.
    std::string name = link.student->name;
    for (char& c : name) {
      if (c == '\t') c = ' ';
    }
    text += link.student->identifier;
    text += '\t';
    text += name;
    text += '\t';
    text += address;
    text += '#';
    text += scenario::address_fragment(program, link.answers);
    text += '\n';
  }
  return text;
}

}  // namespace classset
