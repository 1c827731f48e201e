#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# plowcost printing through a real CUPS: a private cupsd in the foreground
# on its own socket (and a TCP port) and configuration, with the queues
# TESTQUEUE (its device a file of the build tree, through a pass-through
# driver), STOPPED (the same, stopped), CLOSED (takes no jobs), SECURE (for
# one user who is not there) and, when the test runs as root, PDF (Debian's
# cups-pdf through cups-filters, which turns the plain text into a PDF
# file); no queue NOSUCH. Each printout (the table, the value listing) is
# one job, with CUPS as soon as the program is back at the screen: a run
# ended by SIGTERM or SIGHUP after the table has delivered it. Then the
# states of CUPS, each with its fault text and what arrived: no server, no
# default destination, no such queue, a queue that refuses jobs, one that
# asks for a password, a server that takes the connection and never
# answers, a stopped queue, a cupsd stopped with SIGSTOP and one killed in
# the middle of the run; Ctrl+C at every kind of wait for a server; and
# the printer of a run without --printer.
#
#   plowcost_cups.sh PLOWCOST PLOWCOST_PRINTER_E2E FIXTURE WORK_DIR CUPSD
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1") short_limit=$(program_command "$2") fixture=$3 work=$4 cupsd=$5

# The socket's path must stay short; the rest lives in the build tree.
socket_dir=$(mktemp -d /tmp/agromach-cups-XXXXXX)
# cups-pdf reads its settings from /etc/cups alone, from a file named after
# the queue's device.
pdf_name="agromach-$$-$RANDOM"
pdf_conf=/etc/cups/cups-pdf-$pdf_name.conf
cupsd_pid="" listener_pid="" full_pid=""
stop_cupsd() {
  if [ -n "$cupsd_pid" ]; then
    kill -CONT "$cupsd_pid" 2>/dev/null || true
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=""
  fi
}
stop_listener() {
  if [ -n "$listener_pid" ]; then
    kill "$listener_pid" 2>/dev/null || true
    wait "$listener_pid" 2>/dev/null || true
  fi
}
trap 'cleanup; stop_cupsd; stop_listener; [ -z "$full_pid" ] || kill "$full_pid" 2>/dev/null
  rm -f "$pdf_conf"; rm -rf "$socket_dir"' EXIT

rm -rf "$work"
mkdir -p "$work"/{conf/ppd,spool,cache,state,log,home,client,pdf}
# The filters run as user lp and write their temporary files here.
mkdir -p "$work/tmp" && chmod 1777 "$work/tmp"
socket=$socket_dir/cups.sock printed=$work/printed.txt stopped=$work/stopped.txt
# A TCP port too, where a client is no local user the server knows and a
# queue that wants one asks for a password.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/conf/cupsd.conf" <<CONF
Listen $socket
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
WebInterface No
<Location />
Order allow,deny
Allow all
</Location>
<Location /admin>
Order allow,deny
Allow all
</Location>
<Location /printers/SECURE>
AuthType Basic
Require user nobody-at-all
Order allow,deny
Allow all
</Location>
CONF
cat > "$work/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
# No default destination until the cases that need one.
cat > "$work/conf/printers.conf" <<CONF
<Printer TESTQUEUE>
State Idle
Accepting Yes
DeviceURI file://$printed
</Printer>
<Printer STOPPED>
State Stopped
Accepting Yes
DeviceURI file://$stopped
</Printer>
<Printer CLOSED>
State Idle
Accepting No
DeviceURI file://$work/closed.txt
</Printer>
<Printer SECURE>
State Idle
Accepting Yes
DeviceURI file://$work/secure.txt
</Printer>
CONF
# A queue without a driver runs no process for a file device and writes
# nothing; gziptoany (CUPS's own pass-through filter) copies plain text and
# raw jobs to it unchanged, as a raw queue hands them to its printer.
ppd='*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "AGROMACH.PPD"
*Manufacturer: "Test"
*Product: "(Raw file)"
*ModelName: "Raw file"
*ShortNickName: "Raw file"
*NickName: "Raw file"
*PSVersion: "(3010.000) 0"
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*cupsFilter: "text/plain 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"'
for queue in TESTQUEUE STOPPED CLOSED SECURE; do printf '%s\n' "$ppd" > "$work/conf/ppd/$queue.ppd"; done
# cupsd may hand the job to its filter as its own unprivileged user.
for file in "$printed" "$stopped"; do : > "$file" && chmod 0666 "$file"; done

"$cupsd" -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null \
  >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -S "$socket" ] && break
  kill -0 "$cupsd_pid" 2>/dev/null || { cat "$work"/log/*; echo "FAIL: cupsd did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "$socket" ] || { echo "FAIL: cupsd made no socket" >&2; exit 1; }
# The client tools with a HOME and a configuration of their own: a default
# set with lpoptions in the real ones would be taken for the server's.
cups_tool() { HOME=$work/home CUPS_SERVERROOT=$work/client "$@"; }

if [ "$(id -u)" = 0 ]; then
  # Label 2: the job's number in every file's name.
  mkdir -p "$work/pdf-spool"
  printf 'Out %s\nSpool %s\nLog %s\nGrp root\nLabel 2\n' "$work/pdf" "$work/pdf-spool" "$work/log" \
    > "$pdf_conf"
  # pdftocairo makes the PDF's text readable to pdftotext.
  cups_tool lpadmin -h "$socket" -p PDF -v "cups-pdf:/$pdf_name" \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -o pdftops-renderer-default=pdftocairo -E \
    2>/dev/null || { echo "FAIL: the PDF queue could not be made" >&2; exit 1; }
fi

# The fixture's table (its first 28 lines) and listing (the other 11), as
# the printer sends them.
awk 'NR <= 28 { printf "%s\r\n", $0 }' "$fixture" > "$work/table.expected"
awk 'NR > 28 { printf "%s\r\n", $0 }' "$fixture" > "$work/listing.expected"

# The environment of every run: the test's server, a HOME of its own.
run_env="HOME=$work/home CUPS_SERVERROOT=$work/client CUPS_SERVER=$socket"

# run_to_printer ENV COMMAND PRINTER: COMMAND in the pane with ENV, its
# printer answering as the scripted run's PRINTER (expected_screen
# --printer), the built-in sets and C1 = 500000, up to the table sent to
# the printer.
run_to_printer() {
  screens_of plowcost --printer "$3"
  tmx send-keys -t e2e "clear; $1 $2; echo DONE-\$?" Enter
  plowcost_to_table_question 500000
  type_line 2
}

# report_ends_run: a key once the fault report has settled (a key typed
# before that is thrown away), and the run's status 1.
report_ends_run() {
  dismiss_report
  wait_for "DONE-1"
}

# completed_jobs QUEUE: how many jobs the queue has printed.
completed_jobs() { cups_tool lpstat -h "$socket" -W completed -o "$1" | wc -l; }

# expect_arrived WHAT FILE EXPECTED JOBS QUEUE: once the queue has printed
# JOBS jobs, FILE holds the bytes of EXPECTED (the file device keeps the
# last job).
expect_arrived() {
  for ((i = 0; i < 100; i++)); do
    [ "$(completed_jobs "$5")" -ge "$4" ] && cmp -s "$3" "$2" && return 0
    sleep 0.1
  done
  fail "$1: $(completed_jobs "$5") jobs printed, and the last is not what was printed: $(cmp "$3" "$2" 2>&1)"
}

start_shell 90 30

# --- each printout one job, as soon as it is printed ---
run_to_printer "$run_env" "$program --terminal --printer lp:TESTQUEUE" ok
expect_screen plowcost.change_question
expect_arrived "the table" "$printed" "$work/table.expected" 1 TESTQUEUE
type_line 0
wait_for "DONE-0"
expect_arrived "the listing" "$printed" "$work/listing.expected" 2 TESTQUEUE
echo "ok: the table and the listing, one job each"

# A run ended by a signal at the question after the table: the table is
# already with CUPS.
jobs=2
for entry in TERM:143 HUP:129; do
  sig=${entry%%:*}
  : > "$printed"
  run_to_printer "$run_env" "$program --terminal --printer lp:TESTQUEUE" ok
  expect_screen plowcost.change_question
  signal_program "$sig" "$program --terminal --printer lp:TESTQUEUE" || fail "no process to signal"
  wait_for "DONE-${entry#*:}"
  jobs=$((jobs + 1))
  expect_arrived "SIG$sig after the table" "$printed" "$work/table.expected" "$jobs" TESTQUEUE
  echo "ok: SIG$sig after the table"
done

# --- through cups-pdf: a PDF file per printout, with every line in it ---
# lines_of FILE: its lines without CR, trailing blanks and form feeds, and
# without the empty lines before the first and after the last.
lines_of() {
  tr -d '\r\f' < "$1" | sed 's/ *$//' | awk 'NF { for (; blank > 0; blank--) print ""; print; seen = 1; next }
    seen { blank++ }'
}
# pdf_of JOB: the PDF file cups-pdf wrote for the job JOB.
pdf_of() { find "$work/pdf" -name "*-job_$1.pdf" | head -n 1; }
if [ "$(id -u)" = 0 ]; then
  run_to_printer "$run_env" "$program --terminal --printer lp:PDF" ok
  expect_screen plowcost.change_question
  type_line 0
  wait_for "DONE-0"
  for ((i = 0; i < 150; i++)); do
    pdf_jobs=$(cups_tool lpstat -h "$socket" -W completed -o PDF | awk '{ sub(/.*-/, "", $1); print $1 }' | sort -n)
    [ "$(wc -w <<< "$pdf_jobs")" = 2 ] && [ -n "$(pdf_of "${pdf_jobs##*$'\n'}")" ] && break
    sleep 0.1
  done
  read -r table_job listing_job <<< "$(echo $pdf_jobs)"
  for part in "table:$table_job" "listing:$listing_job"; do
    what=${part%%:*} pdf=$(pdf_of "${part#*:}")
    [ -n "$pdf" ] || fail "no PDF of the $what (job ${part#*:}): $(ls "$work/pdf")"
    # The glyphs are 7.2 points wide (10 characters an inch): in those
    # columns the text reads back as printed.
    pdftotext -fixed 7.2 "$pdf" "$work/$what.pdf.txt"
    diff <(lines_of "$work/$what.expected") <(lines_of "$work/$what.pdf.txt") ||
      fail "the PDF of the $what does not hold its lines"
  done
  echo "ok: the table and the listing as PDF files, every line in them"
else
  echo "not run: the PDF queue (cups-pdf's backend runs for root alone)"
fi

# --- the states of CUPS, with the fault texts and what arrived ---
# A listener that takes connections and never answers: a hung server.
hung=$socket_dir/hung.sock
python3 - "$hung" <<'PY' &
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])
PY
listener_pid=$!
for ((i = 0; i < 50; i++)); do [ -S "$hung" ] && break; sleep 0.1; done
# A port whose queue of connections is full: a server that takes no
# connection, where a connection is tried until it is given up.
port_full=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 - "$port_full" <<'PY' &
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(0)
# Never accepted: these fill the queue, and the kernel answers no more.
held = []
for _ in range(4):
    try:
        held.append(socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2))
    except OSError:
        break
time.sleep(600)
PY
full_pid=$!
for ((i = 0; i < 50; i++)); do
  python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2)' \
    "$port_full" 2>/dev/null || break
  sleep 0.1
done

# fault_case CASE SERVER COMMAND PRINTER REPORT: the table sent to the
# printer of COMMAND, with CUPS_SERVER at SERVER, ends the run with the
# report REPORT, as the scripted run whose printer answers as PRINTER;
# nothing arrives.
fault_case() {
  : > "$printed"
  local started=$SECONDS
  run_to_printer "HOME=$work/home CUPS_SERVERROOT=$work/client CUPS_SERVER=$2" "$3" "$4"
  expect_screen "$5" 15
  report_ends_run
  [ ! -s "$printed" ] || fail "$1: something arrived"
  echo "ok: $1 ($((SECONDS - started)) s)"
}
while IFS='|' read -r name server dest answer report; do
  fault_case "$name" "$server" "$dest" "$answer" "$report"
done <<CASES
no server|$socket_dir/none.sock|$program --terminal --printer lp|unavailable|report.device_unavailable
no default destination|$socket|$program --terminal --printer lp|unavailable|report.device_unavailable
no such queue|$socket|$program --terminal --printer lp:NOSUCH|unavailable|report.device_unavailable
a queue that refuses jobs|$socket|$program --terminal --printer lp:CLOSED|io_error@printout|report.io_error
a queue that asks for a password|127.0.0.1:$port|$program --terminal --printer lp:SECURE|unavailable|report.device_unavailable
a server that never answers|$hung|$short_limit --stall-limit 1500 lp:TESTQUEUE|timeout|report.timeout
a server that takes no connection|127.0.0.1:$port_full|$short_limit --stall-limit 1500 lp:TESTQUEUE|timeout|report.timeout
CASES
[ "$(completed_jobs CLOSED)" = 0 ] || fail "the closed queue printed a job"

# A stopped queue takes the jobs and keeps them until it is started again.
run_to_printer "$run_env" "$program --terminal --printer lp:STOPPED" ok
expect_screen plowcost.change_question
type_line 0
wait_for "DONE-0"
[ ! -s "$stopped" ] || fail "a stopped queue printed"
held=$(cups_tool lpstat -h "$socket" -o STOPPED | wc -l)
[ "$held" = 2 ] || fail "the stopped queue holds $held jobs, not the table and the listing"
cups_tool cupsenable -h "$socket" STOPPED
expect_arrived "a stopped queue started again" "$stopped" "$work/listing.expected" 2 STOPPED
echo "ok: a stopped queue"

# Ctrl+C a second into any wait for the server ends the run at once, long
# before the stall limit of the real plowcost (30 s): while the connection is
# not taken (a port whose queue of connections is full), while the queue is
# looked up at the table's first byte (a server that never answers, a cupsd
# stopped with SIGSTOP), and while the listing is handed over, the table
# printed (a cupsd stopped with SIGSTOP after it).
# break_case CASE SERVER QUEUE WHEN: the real plowcost printing to QUEUE
# with CUPS_SERVER at SERVER ("stopped": the test's cupsd, stopped with
# SIGSTOP), where the wait is for the table (WHEN table) or for the listing
# once the table arrived (listing); Ctrl+C a second into the wait.
break_case() {
  local name=$1 server=$2 dest=$3 when=$4 answer=stalled stop=""
  if [ "$server" = stopped ]; then server=$socket stop=1; fi
  if [ "$when" = listing ]; then answer=stalled@printout2; fi
  local jobs
  jobs=$(completed_jobs TESTQUEUE)
  if [ -n "$stop" ] && [ "$when" = table ]; then kill -STOP "$cupsd_pid"; fi
  run_to_printer "HOME=$work/home CUPS_SERVERROOT=$work/client CUPS_SERVER=$server" \
    "$program --terminal --printer $dest" "$answer"
  if [ "$when" = listing ]; then
    expect_screen plowcost.change_question
    expect_arrived "$name: the table" "$printed" "$work/table.expected" $((jobs + 1)) TESTQUEUE
    kill -STOP "$cupsd_pid"
    type_line 0
  fi
  sleep 1
  pane | grep -qF "Device " && fail "$name: a fault within a second"
  local started=$SECONDS
  press C-c
  expect_screen report.break 3
  report_ends_run
  if [ -n "$stop" ]; then kill -CONT "$cupsd_pid"; fi
  echo "ok: Ctrl+C $name ($((SECONDS - started)) s)"
}
while IFS='|' read -r name server dest when; do
  break_case "$name" "$server" "$dest" "$when"
done <<CASES
while a server takes no connection|127.0.0.1:$port_full|lp:TESTQUEUE|table
while a server that never answers is asked for the default|$hung|lp|table
while a cupsd stopped with SIGSTOP is asked for the queue|stopped|lp:TESTQUEUE|table
while a cupsd stopped with SIGSTOP is handed the listing|stopped|lp:TESTQUEUE|listing
CASES
kill "$full_pid" 2>/dev/null || true
full_pid=""

# The printer of a run without --printer: the host's first line printer
# where there is one, else the server's default destination, else none.
if [ -e /dev/lp0 ] || compgen -G "/dev/usb/lp*" > /dev/null; then
  echo "not run: the CUPS default without --printer (this host has a line printer)"
else
  fault_case "no --printer, no line printer, no CUPS server" "$socket_dir/none.sock" \
    "$program --terminal" unavailable report.device_unavailable
  cups_tool lpadmin -h "$socket" -d TESTQUEUE
  jobs=$(completed_jobs TESTQUEUE)
  : > "$printed"
  run_to_printer "$run_env" "$program --terminal" ok
  expect_screen plowcost.change_question
  expect_arrived "no --printer, the CUPS default" "$printed" "$work/table.expected" $((jobs + 1)) TESTQUEUE
  type_line 0
  wait_for "DONE-0"
  echo "ok: no --printer, no line printer: the CUPS default destination"
fi

# A cupsd stopped with SIGSTOP after the table: the listing waits for it
# no longer than the stall limit; the table had arrived.
jobs=$(completed_jobs TESTQUEUE)
run_to_printer "$run_env" "$short_limit --stall-limit 1500 lp:TESTQUEUE" timeout@printout2
expect_screen plowcost.change_question
expect_arrived "the table before SIGSTOP" "$printed" "$work/table.expected" $((jobs + 1)) TESTQUEUE
kill -STOP "$cupsd_pid"
started=$SECONDS
type_line 0
expect_screen report.timeout 10
report_ends_run
kill -CONT "$cupsd_pid"
echo "ok: a cupsd stopped with SIGSTOP ($((SECONDS - started)) s)"

# A cupsd killed between the table and the listing: the table is printed,
# the listing is "Device unavailable".
jobs=$(completed_jobs TESTQUEUE)
: > "$printed"
run_to_printer "$run_env" "$program --terminal --printer lp:TESTQUEUE" unavailable@printout2
expect_screen plowcost.change_question
expect_arrived "the table before the server went" "$printed" "$work/table.expected" $((jobs + 1)) TESTQUEUE
stop_cupsd
type_line 0
expect_screen report.device_unavailable
report_ends_run
cmp -s "$work/table.expected" "$printed" || fail "the table did not stay printed"
echo "ok: a cupsd killed in the middle of the run"
echo "plowcost through CUPS: ok"
