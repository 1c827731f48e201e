#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# plowcost printing through a real CUPS: a private cupsd in the foreground
# on its own socket and configuration, with three queues: TESTQUEUE, whose
# device is a file of the build tree; CLOSED, which takes no jobs; and no
# queue NOSUCH. The table and the value listing through --printer
# lp:TESTQUEUE arrive as one job, byte for byte the printer fixture; NOSUCH
# is "Device unavailable" at the first printed line; CLOSED refuses the job
# at the end of the run with "Device I/O error".
#
#   plowcost_cups.sh PLOWCOST FIXTURE WORK_DIR CUPSD
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1") fixture=$2 work=$3 cupsd=$4

# The socket's path must stay short; the rest lives in the build tree.
socket_dir=$(mktemp -d /tmp/agromach-cups-XXXXXX)
cupsd_pid=
stop_cupsd() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
}
trap 'cleanup; stop_cupsd; rm -rf "$socket_dir"' EXIT

rm -rf "$work"
mkdir -p "$work"/{conf/ppd,spool,cache,state,log}
socket=$socket_dir/cups.sock printed=$work/printed.txt
cat > "$work/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
<Location />
Order allow,deny
Allow all
</Location>
CONF
cat > "$work/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
cat > "$work/conf/printers.conf" <<CONF
<DefaultPrinter TESTQUEUE>
State Idle
Accepting Yes
DeviceURI file://$printed
</DefaultPrinter>
<Printer CLOSED>
State Idle
Accepting No
DeviceURI file://$work/closed.txt
</Printer>
CONF
# A queue without a driver runs no process for a file device; gziptoany
# (CUPS's own pass-through filter) copies the raw job to it unchanged.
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
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"'
for queue in TESTQUEUE CLOSED; do printf '%s\n' "$ppd" > "$work/conf/ppd/$queue.ppd"; done
# cupsd may hand the job to its filter as its own unprivileged user.
: > "$printed"
chmod 0666 "$printed"

"$cupsd" -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null \
  >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -S "$socket" ] && break
  kill -0 "$cupsd_pid" 2>/dev/null || { cat "$work"/log/*; echo "FAIL: cupsd did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "$socket" ] || { echo "FAIL: cupsd made no socket" >&2; exit 1; }

expected=$work/expected.txt
awk '{ printf "%s\r\n", $0 }' "$fixture" > "$expected"

# run_to_printer QUEUE PRINTER: plowcost with its printer on QUEUE, which
# answers as the scripted run's PRINTER (expected_screen --printer), the
# built-in sets and C1 = 500000, up to the table on the printer.
run_to_printer() {
  screens_of plowcost --printer "$2"
  tmx send-keys -t e2e "clear; CUPS_SERVER=$socket $program --terminal --printer lp:$1; echo DONE-\$?" Enter
  plowcost_to_table_question 500000
  type_line 2
}

# report_ends_run: a key once the fault report has settled (a key typed
# before that is thrown away), and the run's status 1.
report_ends_run() {
  dismiss_report
  wait_for "DONE-1"
}

start_shell 90 30

# The whole printout as one job, handed over when the run ends.
run_to_printer TESTQUEUE ok
expect_screen plowcost.change_question
[ ! -s "$printed" ] || fail "the job was sent before the run ended"
type_line 0
wait_for "DONE-0"
for ((i = 0; i < 100; i++)); do
  [ "$(stat -c %s "$printed")" -ge "$(stat -c %s "$expected")" ] && break
  sleep 0.1
done
cmp -s "$expected" "$printed" || fail "the printed job differs: $(cmp "$expected" "$printed" 2>&1)"
jobs=$(lpstat -h "$socket" -W completed -o TESTQUEUE | wc -l)
[ "$jobs" = 1 ] || fail "$jobs jobs instead of one"

# No such queue: the first printed line ends the run.
run_to_printer NOSUCH unavailable
expect_screen report.device_unavailable
report_ends_run

# A queue that refuses the job: said when the run ends, never silently.
run_to_printer CLOSED io_error@close
expect_screen plowcost.change_question
type_line 0
expect_screen report.io_error
report_ends_run
echo "plowcost through CUPS: ok"
