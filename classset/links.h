// SPDX-License-Identifier: MIT
// The file of links of a class set, odkazy.txt: for each student the
// address that opens the student's case in the program's web page, so that
// a case can be handed out as a link instead of a file.
//
//   ID<TAB>Meno<TAB>Odkaz
//   5012<TAB>Jana Novakova<TAB>https://skola.sk/agro/plowcost.html#plowcost=,,,1,880000,
//
// A heading line, then one line per student in the class file's order: the
// identifier, the name (a tab in it written as a blank) and the address, in
// UTF-8. The address is the class file's page (a page that ends in '/' gets
// the program's page, PROGRAM.html, after it; without a page line the
// address is PROGRAM.html alone, to be put after the folder the pages are
// in), then '#' and the answers of the student's scenario in the encoding
// the page's own address uses (scenario/address.h): opened, the page
// replays them and waits at the student's first question, as
// `--replay ID.scenario` does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classset/class_file.h"

namespace classset {

// The address without its fragment: `page` as the class file gives it, or
// nothing.
std::string page_address(const std::optional<std::string>& page, std::string_view program);

struct StudentLink {
  const Student* student = nullptr;
  // The answers of the student's scenario, as the file holds them.
  std::vector<std::string> answers;
};

// The file's text.
std::string links_file(const std::optional<std::string>& page, std::string_view program,
                       const std::vector<StudentLink>& links);

}  // namespace classset
