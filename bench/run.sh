#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the programs and the benchmarks and prints each figure against its
# reference, measured side by side in one run:
#   - start-up to the title, against `dialog --infobox` on the same kind of pty,
#     also where DISPLAY names no server;
#   - a typed key in the terminal (time to its echo, processor time), against
#     `cat` in raw mode on a pty, the bytes of the editing keys, and a paste
#     of 10,000 lines into an answer against the same paste through `cat`;
#   - the bytes written per character printed over a long session of each
#     program (walk-through, tables, graphs), and the peak resident memory
#     against dialog --msgbox on the same kind of pty;
#   - the walk-through replayed from its scenario in plain mode, wall time
#     and peak memory, against the same run's arithmetic alone;
#   - a class set of 200 students of each program, against one plain replay
#     of a student's scenario;
#   - a typed key in the window, against xterm running cat under the same
#     virtual X server, and the window waiting at an answer, at the window's
#     size and in a window smaller than the canvas;
#   - on x86, what the software extended type costs per table against the
#     machine's long double;
#   - the workbook and the report of a long run of each program, against the
#     same run without them: time, peak memory, the files' sizes;
#   - where they are built, the web pages' time to the title against a
#     trivial canvas page, key to frame against a bare key handler, the
#     browser's processor time while a page waits against a bare page, and
#     the pages' size, and with WEB_REFERENCE=DIR the same beside the pages
#     built in DIR (an earlier version).
# OBILNINY and PLOWCOST name other binaries to measure (another build).
# Needs dialog, xterm, Xvfb, libxtst-dev and libxdamage-dev besides the build's
# packages. The long comparison of the extended type with long double is
#   build/bench/extended_check 1000000000
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target obilniny plowcost session_bytes key_echo replay_plain class_set >/dev/null
cmake --build build --target window_echo >/dev/null 2>&1 || true
cmake --build build --target extended_speed >/dev/null 2>&1 || true
cmake --build build --target results_files >/dev/null 2>&1 || true
obilniny=${OBILNINY:-build/obilniny/obilniny}
plowcost=${PLOWCOST:-build/plowcost/plowcost}

python3 bench/startup_time.py "$obilniny"
python3 bench/startup_time.py "$plowcost" "S T A N O V E N I E"
# A DISPLAY that names no server: the window is tried, refused, and the
# program starts in the terminal.
STALE_DISPLAY=:947 python3 bench/startup_time.py "$obilniny"
STALE_DISPLAY=localhost:947 python3 bench/startup_time.py "$obilniny"
STALE_WAYLAND_DISPLAY=wayland-947 python3 bench/startup_time.py "$obilniny"
build/bench/key_echo "$obilniny"
# A key at the answer below the graph, in a sixel terminal and in a text one.
python3 bench/sixel_keys.py "$plowcost"
# In the 16 standard colours, then in 24-bit colour.
for colorterm in "" truecolor; do
  echo "COLORTERM=$colorterm"
  {
    COLORTERM=$colorterm build/bench/session_bytes obilniny "$obilniny" bench/obilniny_session.keys \
      tests/fixtures/obilniny_walkthrough_answers.txt
    COLORTERM=$colorterm build/bench/session_bytes plowcost "$plowcost" bench/plowcost_session.keys
  } | awk '{ print; printed += $3; written += $6 }
           END { printf "both sessions: %d characters printed, %d bytes written: %.3f bytes per character\n",
                        printed, written, written / printed }'
done
# The walk-through replayed from a scenario in plain mode, against the same
# run's arithmetic alone.
build/bench/replay_plain "$obilniny" tests/fixtures/obilniny_walkthrough_answers.txt
# A class set of 200 students, against one plain replay of a student's case.
build/bench/class_set "$obilniny" "$plowcost"
# At the window's size, then smaller than the canvas, where it averages.
if [ -x build/bench/window_echo ]; then
  build/bench/window_echo "$obilniny"
  build/bench/window_echo "$obilniny" 200 430x310
fi
if [ -x build/bench/extended_speed ]; then build/bench/extended_speed; fi
if [ -x build/bench/results_files ]; then
  files=$(mktemp -d)
  build/bench/results_files "$files"
  rm -rf "$files"
fi
# The web pages, where they are built (cmake --preset web && cmake --build
# --preset web) and tests/web has its packages (npm ci).
if [ -f build-web/obilniny.html ] && [ -d tests/web/node_modules ]; then
  hello=$(mktemp -d)
  if NODE_PATH=/usr/share/nodejs emcc -O2 -sASYNCIFY -fexceptions -sSINGLE_FILE=1 -sMINIFY_HTML=0 \
       -sINCOMING_MODULE_JS_API=[] \
       bench/web_hello.cpp -o "$hello/hello.html" 2>/dev/null; then
    node bench/web_page_timing.mjs build-web 10 "$hello/hello.html"
  else
    node bench/web_page_timing.mjs build-web
  fi
  rm -rf "$hello"
  # Beside an earlier version's pages (HACKING.md, Benchmarks).
  if [ -n "${WEB_REFERENCE:-}" ]; then node bench/web_page_beside.mjs build-web "$WEB_REFERENCE"; fi
fi
