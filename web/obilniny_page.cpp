// The planner in its web page.
#include "display/web_page.h"
#include "planner.h"

int main() {
  return term::run_in_page(obilniny::run_planner);
}
