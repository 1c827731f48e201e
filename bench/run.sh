#!/usr/bin/env bash
# Builds the programs and prints the start-up time, the bytes per printed
# character of a whole terminal session and, on x86, what the software
# extended type costs per table against the machine's long double, and, where
# they are built, the web pages' time to the title, key to frame and size. The long
# comparison of the extended type with long double is
#   build/bench/extended_check 1000000000
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target obilniny session_bytes >/dev/null
cmake --build build --target extended_speed >/dev/null 2>&1 || true
python3 bench/startup_time.py build/obilniny/obilniny
build/bench/session_bytes bench/obilniny_session.keys tests/fixtures/obilniny_walkthrough_answers.txt
if [ -x build/bench/extended_speed ]; then build/bench/extended_speed; fi
# The web pages, where they are built (cmake --preset web && cmake --build
# --preset web) and tests/web has its packages (npm ci).
if [ -f build-web/obilniny.html ] && [ -d tests/web/node_modules ]; then
  node bench/web_page_timing.mjs build-web
fi
