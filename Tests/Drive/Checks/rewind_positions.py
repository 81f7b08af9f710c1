"""Runs the rewind scenario and checks that the rewind put every car back where it was at one moment that the race
drove through, and not where the cars stood when the rewind began, and that the HUD showed the speed that the car had
at that moment while the rewind was held there.

usage: rewind_positions.py DRIVE-PROGRAM SCRIPT
"""

import math
import sys

from drive_dumps import run_dumps

# Every car must be back at the same recorded moment; the dumps round to millimetres, so two of them may differ by
# one in each coordinate.
TOLERANCE_M = 0.002
MOVED_BACK_M = 20.0
# The rewind shows the car between two snapshots 250 ms apart, at their mean speed, and resumes at the nearer one.
SPEED_TOLERANCE = 0.15


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script)
    if dumps is None:
        return 1
    # 21 dumps round the moment returned to, one just before the rewind, one in it, one just after it.
    window, before, during, after = dumps[:21], dumps[21], dumps[22], dumps[23]
    racers = after["racers"]
    if len(racers) < 2 or any(len(dump["racers"]) != len(racers) for dump in [*window, before]):
        print(f"expected the same field of several cars in every dump, got {len(racers)} after the rewind")
        return 1

    def worst(dump: dict) -> float:
        return max(math.dist(now, then) for now, then in zip(racers, dump["racers"]))

    moment = min(range(len(window)), key=lambda frame: worst(window[frame]))
    moved_back = min(math.dist(now, then) for now, then in zip(racers, before["racers"]))
    driven_kmh = window[moment]["speed_kmh"]
    shown_kmh = float(during["hud"]["speed"])
    print(f"every car within {worst(window[moment]):.4f} m of where it was at recorded frame {moment}; "
          f"the car moved back least went {moved_back:.1f} m; the rewind showed {shown_kmh:.0f} km/h where the car "
          f"drove at {driven_kmh:.1f}")
    speed_right = abs(shown_kmh - driven_kmh) <= SPEED_TOLERANCE * driven_kmh
    return 0 if worst(window[moment]) <= TOLERANCE_M and moved_back > MOVED_BACK_M and speed_right else 1


if __name__ == "__main__":
    sys.exit(main())
