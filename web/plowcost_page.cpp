// SPDX-License-Identifier: MIT
// The comparison in its web page; what it prints collects in the page's
// printer panel.
#include "comparison.h"
#include "web/web_page.h"

int main() {
  return term::run_in_page("plowcost", plowcost::run_comparison);
}
