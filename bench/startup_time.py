#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Time from the start of a program to its title on the screen, against
`dialog --infobox` showing the same text on the same kind of terminal; and
the program's own on a terminal that answers its start-up queries as a
sixel terminal does.

Starts the real binary on a fresh 80 x 25 pseudo-terminal, reads what it
writes until the title text has arrived, and ends it with SIGTERM; then the
same for dialog, the two in turn over several runs. Prints the medians, the
worst, and the ratio of the medians.

With STALE_DISPLAY set (for example to ":947", where no X server is, or
"localhost:947" over TCP), the program gets DISPLAY set to it; with
STALE_WAYLAND_DISPLAY, WAYLAND_DISPLAY set to it in an empty XDG_RUNTIME_DIR:
what a start costs where a desktop is named but does not answer, and the
program finds out and runs in its terminal.
"""
import os
import pty
import statistics
import struct
import sys
import tempfile
import fcntl
import termios
import time
import select

import pty_child


# What xterm as a VT340 answers to the primary device attributes.
VT340_ATTRIBUTES = b"\x1b[?63;1;2;4;6;9;15;16;22;28c"


def one_run(argv: list, marker: bytes, display: dict = None, answer: bytes = b"") -> float:
    pid, fd = pty.fork()
    if pid == 0:
        # Without a display the program runs in its terminal, the pty here.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(display or {})
        env.setdefault("TERM", "xterm-256color")
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.perf_counter()
    seen = b""
    try:
        while marker not in seen:
            ready, _, _ = select.select([fd], [], [], 5.0)
            if not ready:
                raise RuntimeError("no title within 5 s")
            seen += os.read(fd, 65536)
            if answer and b"\x1b[c" in seen:
                os.write(fd, answer)
                answer = b""
        return time.perf_counter() - start
    finally:
        pty_child.end(pid, fd)


def main() -> None:
    binary = sys.argv[1]
    marker = sys.argv[2].encode() if len(sys.argv) > 2 else b"Z O S T A V O V A N I E"
    runs = int(os.environ.get("RUNS", "20"))
    reference = ["dialog", "--infobox", marker.decode(), "3", "40"]
    times = []
    dialog_times = []
    stale = {}
    if os.environ.get("STALE_DISPLAY"):
        stale["DISPLAY"] = os.environ["STALE_DISPLAY"]
    if os.environ.get("STALE_WAYLAND_DISPLAY"):
        stale["WAYLAND_DISPLAY"] = os.environ["STALE_WAYLAND_DISPLAY"]
        stale["XDG_RUNTIME_DIR"] = tempfile.mkdtemp()
    answered_times = []
    for _ in range(runs):
        times.append(one_run([binary], marker, stale))
        dialog_times.append(one_run(reference, marker))
        answered_times.append(one_run([binary], marker, stale, VT340_ATTRIBUTES))
    median = statistics.median(times)
    dialog_median = statistics.median(dialog_times)
    named = " ".join(f"{k}={v}" for k, v in stale.items() if k != "XDG_RUNTIME_DIR")
    where = f" with {named} (no server)" if stale else ""
    print(f"{os.path.basename(binary)}{where}: start to title: median {median * 1000:.2f} ms, "
          f"worst {max(times) * 1000:.2f} ms; dialog --infobox: median {dialog_median * 1000:.2f} ms, "
          f"worst {max(dialog_times) * 1000:.2f} ms; {median / dialog_median:.2f} times dialog's "
          f"over {runs} runs each; answered as a VT340: median "
          f"{statistics.median(answered_times) * 1000:.2f} ms, worst {max(answered_times) * 1000:.2f} ms")


if __name__ == "__main__":
    main()
