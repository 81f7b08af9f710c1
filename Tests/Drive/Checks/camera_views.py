"""Runs the camera scenario and checks that the race camera stays out of every car's body in each view of the camera
button, and while the race is rewound into seconds that were driven in another view; that a view mounted on the
player's car keeps its place on the car during a rewind; and that a rewind shows how far it has gone back, with the
race's clock going back with it.

usage: camera_views.py DRIVE-PROGRAM SCRIPT
"""

import math
import sys

from drive_dumps import RACING_STATE, run_dumps

REWIND_STATE = 35
# The cockpit, bumper and bonnet views: the camera stands on the player's car.
MOUNTED_VIEWS = {1, 6, 22}
# The car is drawn between two snapshots while it is rewound and its body leans a little differently.
MOUNT_TOLERANCE_M = 0.15


def seconds(clock: str) -> float:
    minutes, rest = clock.split(":")
    return int(minutes) * 60 + float(rest)


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script)
    if dumps is None:
        return 1
    faults = []
    mounts: dict[int, list[float]] = {}
    for number, dump in enumerate(dumps):
        view, state = dump["camera"], dump["state"]
        if dump.get("camera_in_car", 0) != 0:
            faults.append(f"dump {number}: the camera stands inside a car in view {view} (state {state})")
        if view in MOUNTED_VIEWS and state == RACING_STATE:
            mounts.setdefault(view, dump["camera_car"])
    views = {dump["camera"] for dump in dumps if dump["state"] == RACING_STATE}
    if not {3, 4} | MOUNTED_VIEWS <= views:
        faults.append(f"the race showed only the views {sorted(views)}")

    rewinds = [dump for dump in dumps if dump["state"] == REWIND_STATE]
    for dump in rewinds:
        view = dump["camera"]
        if view in mounts and math.dist(dump["camera_car"], mounts[view]) > MOUNT_TOLERANCE_M:
            faults.append(f"rewound in view {view}, the camera stood at {dump['camera_car']} on the car, "
                          f"not at {mounts[view]}")
        if not dump["hud"]["rewind"].startswith("-"):
            faults.append(f"a rewind in view {view} showed no rewind panel")
    if len(rewinds) < 4:
        faults.append(f"expected several dumps in rewinds, got {len(rewinds)}")
    for earlier, later in zip(rewinds, rewinds[1:]):
        went_back = earlier["camera"] == later["camera"] and earlier["hud"]["rewind"] != later["hud"]["rewind"]
        if went_back and seconds(later["hud"]["time"]) >= seconds(earlier["hud"]["time"]):
            faults.append(f"the race clock stood at {later['hud']['time']} while the rewind went back")
    if any(dump["hud"]["rewind"] for dump in dumps if dump["state"] == RACING_STATE):
        faults.append("the rewind panel stayed up after the race went on")

    print("\n".join(faults) or f"{len(dumps)} dumps, {len(rewinds)} in rewinds, the camera clear of every car")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
