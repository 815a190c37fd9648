#!/usr/bin/env python3
"""crestsync-host with no argument and a terminal on standard input: one line on standard
error says that it reads a script from the terminal, then the typed commands run as a script
and Ctrl-D ends it.
    terminal_hint.py DRIVER"""
import os
import pty
import subprocess
import sys

HINT = ("crestsync-host: reading a script from the terminal, one command a line (end it with "
        "Ctrl-D; crestsync-host --help for more)\n")


def main():
    driver = sys.argv[1]
    master, slave = pty.openpty()
    child = subprocess.Popen([driver], stdin=slave, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    os.close(slave)
    os.write(master, b"new crestsync~\nassist inlet\n\x04")
    out, err = child.communicate(timeout=60)
    os.close(master)
    problems = []
    if child.returncode != 0:
        problems.append(f"exit {child.returncode}")
    if err.decode() != HINT:
        problems.append(f"stderr {err.decode()!r}")
    if out.decode() != "Instructions In\n":
        problems.append(f"stdout {out.decode()!r}")
    if problems:
        sys.exit("terminal hint: " + "; ".join(problems))
    print("hint shown, script ran, Ctrl-D ended it")


if __name__ == "__main__":
    main()
