"""Runs the pause-and-restart scenario and checks that a pause holds every car where it stood, that the race runs on
after the resume, and that a restart puts every car back on its place of the grid.

usage: pause_positions.py DRIVE-PROGRAM SCRIPT
"""

import math
import sys

from drive_dumps import PAUSE_STATE, RACE_RESTART_STATE, run_dumps

# The dumps round to millimetres.
TOLERANCE_M = 0.002
# At racing speed the player's car covers more than this in the 30 frames after the resume.
MOVED_ON_M = 5.0


def worst(a: dict, b: dict) -> float:
    return max(math.dist(p, q) for p, q in zip(a["racers"], b["racers"]))


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script, count=5)
    if dumps is None:
        return 1
    grid, paused, later, resumed, restarted = dumps
    if len({len(dump["racers"]) for dump in dumps}) != 1 or len(grid["racers"]) < 2:
        print("expected the same field of several cars in every dump")
        return 1
    held = worst(paused, later)
    moved_on = math.dist(later["position"], resumed["position"])
    off_grid = worst(grid, restarted)
    print(f"paused: cars moved {held:.4f} m; resumed: the player's car went {moved_on:.1f} m; "
          f"restarted: cars stand within {off_grid:.4f} m of the grid")
    ok = held <= TOLERANCE_M and moved_on > MOVED_ON_M and off_grid <= TOLERANCE_M
    ok = ok and paused["state"] == later["state"] == PAUSE_STATE and restarted["state"] == RACE_RESTART_STATE
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
