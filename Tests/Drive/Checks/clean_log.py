"""Runs a walk through the game with every library's log at debug level and fails on any line that reports a
warning, an error or a file that could not be found or opened.

usage: clean_log.py DRIVE-PROGRAM SCRIPT
"""

import os
import re
import subprocess
import sys

# A line of the log is "<library> <level>: <text>"; a library may pass on another's errors at its own level.
LEVEL = re.compile(r"^\S+ (warning|error):")
COMPLAINT = re.compile(r"error|can't|cannot|could not|missing|not found|undefined", re.IGNORECASE)
# The driver's list of extensions, which names some of those words.
EXTENSION = re.compile(r"^\S+ info:\s+GL_")


def complaints(log: str) -> list[str]:
    return [line for line in log.splitlines()
            if LEVEL.match(line) or (COMPLAINT.search(line) and not EXTENSION.match(line))]


def main() -> int:
    program, script = sys.argv[1:3]
    run = subprocess.run([program, script], capture_output=True, text=True, check=False,
                         env={**os.environ, "SPEEDHALL_LOG": "debug"})
    if run.returncode != 0:
        print(run.stdout, run.stderr[-4000:], sep="\n")
        return 1
    found = complaints(run.stderr)
    for line in dict.fromkeys(found):
        print(f"{found.count(line)} x {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
