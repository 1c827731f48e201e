#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Bytes a key at an answer costs below plowcost's graph in a terminal that
shows sixel images, against the same keys at the same answer in a terminal
that shows none (the graph in character cells, the screen all text).

Runs the real binary twice on a fresh 80 x 25 pseudo-terminal of 720 x 475
pixels: once answering its start-up queries as xterm as a VT340 does (cells
of 9 x 19 pixels, sixel), once answering nothing. Both get the answers that
reach the graph and its question, then the keys one by one: what the
program writes for each, until it has been quiet a while, is counted. Prints
the bytes per key of both and their ratio, key by key and in all.

  sixel_keys.py PLOWCOST
"""
import os
import pty
import select
import struct
import sys
import fcntl
import termios

import pty_child

VT340_ATTRIBUTES = b"\x1b[?63;1;2;4;6;9;15;16;22;28c"
CELL_REPLY = b"\x1b[6;19;9t"
TO_THE_GRAPH = [b"\r", b"\r", b"\r", b"1\r", b"500000\r", b"1\r", b"\r", b"1\r"]
# Name, bytes typed.
KEYS = [
    ("digit", b"7"),
    ("digit", b"5"),
    ("minus", b"-"),
    ("Left", b"\x1b[D"),
    ("Home", b"\x1b[H"),
    ("End", b"\x1b[F"),
    ("Backspace", b"\x7f"),
    ("Backspace", b"\x7f"),
    ("Backspace", b"\x7f"),
]
QUIET = 0.15


def read_until_quiet(fd: int, answer: list) -> bytes:
    seen = b""
    while True:
        ready, _, _ = select.select([fd], [], [], QUIET)
        if not ready:
            return seen
        chunk = os.read(fd, 65536)
        seen += chunk
        # The replies to the start-up queries, once asked.
        if answer and b"\x1b[c" in seen:
            os.write(fd, answer.pop())


def session(binary: str, sixel: bool) -> list:
    pid, fd = pty.fork()
    if pid == 0:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.setdefault("TERM", "xterm-256color")
        os.execvpe(binary, [binary, "--terminal"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 720, 475))
    try:
        answer = [CELL_REPLY + VT340_ATTRIBUTES] if sixel else []
        read_until_quiet(fd, answer)
        shown = b""
        for line in TO_THE_GRAPH:
            os.write(fd, line)
            shown += read_until_quiet(fd, answer)
        if (b"\x1bP" in shown) != sixel:
            raise RuntimeError("the graph came " + ("as text" if sixel else "as an image"))
        costs = []
        for _, typed in KEYS:
            os.write(fd, typed)
            costs.append(len(read_until_quiet(fd, answer)))
        return costs
    finally:
        pty_child.end(pid, fd)


def main() -> None:
    binary = sys.argv[1]
    text = session(binary, sixel=False)
    image = session(binary, sixel=True)
    print(f"{os.path.basename(binary)}: bytes of a key at the answer below the graph, "
          "a text screen against a sixel one")
    for (name, _), t, s in zip(KEYS, text, image):
        ratio = f"{s / t:.2f}" if t else "-"
        print(f"  {name:10} text {t:4}  sixel {s:5}  ratio {ratio}")
    print(f"  all keys   text {sum(text):4}  sixel {sum(image):5}  "
          f"ratio {sum(image) / max(sum(text), 1):.2f}")


if __name__ == "__main__":
    main()
