#include "display/host.h"
#include "planner.h"

int main() {
  return term::run_on_host(obilniny::run_planner);
}
