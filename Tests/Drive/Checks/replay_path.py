"""Runs the replay scenario and checks that, in the results' replay, the player's car keeps to the path that it drove
in the race, and that the full replay films the car from behind it, near enough to show it.

usage: replay_path.py DRIVE-PROGRAM SCRIPT
"""

import math
import sys

from drive_dumps import RACING_STATE, RESULTS_STATE, run_dumps

TOLERANCE_M = 3.0
REPLAY_STATE = 51
# The chase views stand a few metres behind the car.
FOLLOW_RANGE_M = 12.0


def distance_to_segment(p, a, b) -> float:
    ab = [y - x for x, y in zip(a, b)]
    length2 = sum(c * c for c in ab)
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, sum((pc - ac) * c for pc, ac, c in zip(p, a, ab)) / length2))
    return math.dist(p, [ac + t * c for ac, c in zip(a, ab)])


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script)
    if dumps is None:
        return 1
    driven = [d["position"] for d in dumps if d["state"] == RACING_STATE and "position" in d]
    replayed = [d["position"] for d in dumps if d["state"] == RESULTS_STATE and "position" in d]
    if len(driven) < 20 or len(replayed) < 20:
        print(f"{len(driven)} positions in the race and {len(replayed)} in the replay")
        return 1
    path = list(zip(driven, driven[1:]))
    worst = max(min(distance_to_segment(p, a, b) for a, b in path) for p in replayed)
    distinct = len({tuple(round(c, 1) for c in p) for p in replayed})
    print(f"{len(replayed)} replayed positions, {distinct} distinct, at most {worst:.2f} m from the path driven")
    cameras = [d["camera_car"] for d in dumps if d["state"] == REPLAY_STATE and "camera_car" in d]
    astray = [c for c in cameras if c[2] >= 0 or math.dist(c, [0, 0, 0]) > FOLLOW_RANGE_M]
    print(f"the full replay filmed the car from behind in {len(cameras) - len(astray)} of {len(cameras)} dumps"
          + (f"; elsewhere from {astray[:3]}" if astray else ""))
    followed = len(cameras) >= 10 and not astray
    return 0 if worst < TOLERANCE_M and distinct > len(replayed) // 2 and followed else 1


if __name__ == "__main__":
    sys.exit(main())
