#!/usr/bin/env bash
# Builds the programs and prints the start-up time and the bytes per printed
# character of a whole terminal session.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target obilniny session_bytes >/dev/null
python3 bench/startup_time.py build/obilniny/obilniny
build/bench/session_bytes bench/obilniny_session.keys tests/fixtures/obilniny_walkthrough_answers.txt
