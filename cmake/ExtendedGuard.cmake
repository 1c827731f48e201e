# The programs evaluate every formula in a type with a 64-bit significand and
# round to float at each store. Refuse to build where long double is not that
# type, instead of silently computing other numbers.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() { return 0; }
" AGROMACH_LONG_DOUBLE_IS_EXTENDED)
if(NOT AGROMACH_LONG_DOUBLE_IS_EXTENDED)
  message(FATAL_ERROR
    "long double on this platform has no 64-bit significand; the programs' "
    "arithmetic needs one (x86-64 Linux provides it).")
endif()
