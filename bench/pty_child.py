# SPDX-License-Identifier: MIT
"""What the benchmarks that run a program on a pty share."""
import os
import signal


def end(pid: int, fd: int) -> None:
    """Ends the child on the pty `fd`: SIGTERM, what it still writes read
    and dropped (so that it is not held up writing), then waited for."""
    os.kill(pid, signal.SIGTERM)
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
