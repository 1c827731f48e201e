// SPDX-License-Identifier: MIT
// The planner in its web page.
#include "planner.h"
#include "web/web_page.h"

int main() {
  return term::run_in_page("obilniny", obilniny::run_planner);
}
