/*
 * Hands the comparison to the host runner, whose result becomes the exit status.
 */
#include "comparison.h"
#include "display/host.h"

int main() {
  return term::run_on_host(plowcost::run_comparison);
}
