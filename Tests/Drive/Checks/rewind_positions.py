"""Runs the rewind scenario and checks that the rewind put the player's car back on a position that it had driven
through, exactly, and not where it stood when the rewind began.

usage: rewind_positions.py DRIVE-PROGRAM SCRIPT
"""

import json
import math
import subprocess
import sys


def main() -> int:
    program, script = sys.argv[1:3]
    run = subprocess.run([program, script], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print(run.stdout, run.stderr, sep="\n")
        return 1
    dumps = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    # 21 dumps round the moment returned to, one just before the rewind, one just after it.
    window, before, after = dumps[:21], dumps[21], dumps[22]
    nearest = min(math.dist(after["position"], d["position"]) for d in window)
    moved_back = math.dist(after["position"], before["position"])
    print(f"after the rewind: {nearest:.3f} m from the nearest recorded position, {moved_back:.1f} m back")
    return 0 if nearest < 0.01 and moved_back > 20 else 1


if __name__ == "__main__":
    sys.exit(main())
