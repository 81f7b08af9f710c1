"""Runs the HUD scenario and checks, at each dump of the race, that the HUD's texts are the player car's speed, gear,
lap and place: in km/h before the units are switched, in mph (km/h times 0.62) after.

usage: hud_values.py DRIVE-PROGRAM SCRIPT
"""

import math
import sys

from drive_dumps import RACING_STATE, run_dumps

MPH_PER_KMH = 0.62
# The HUD shows the speed along the car's heading and the dump its whole speed; sliding parts them by a little.
SPEED_TOLERANCE = 2


def gear_text(gear: int) -> str:
    return "N" if gear < 0 else "R" if gear == 0 else str(gear)


def faults(dump: dict) -> list[str]:
    hud = dump["hud"]
    imperial = dump["units"] == 1
    speed = abs(dump["speed_kmh"]) * (MPH_PER_KMH if imperial else 1.0)
    found = []
    if abs(int(hud["speed"]) - math.trunc(speed)) > SPEED_TOLERANCE:
        found.append(f"speed {hud['speed']} for {speed:.1f} {'mph' if imperial else 'km/h'}")
    if hud["gear"] != gear_text(int(dump["gear"])):
        found.append(f"gear {hud['gear']} for {dump['gear']}")
    if not hud["lap"].startswith(f"{max(int(dump['lap']), 1)}/"):
        found.append(f"lap {hud['lap']} for {dump['lap']}")
    if not hud["place"].startswith(f"{int(dump['place'])}/"):
        found.append(f"place {hud['place']} for {dump['place']}")
    return found


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script)
    if dumps is None:
        return 1
    racing = [dump for dump in dumps if dump["state"] == RACING_STATE and "hud" in dump]
    metric = [dump for dump in racing if dump["units"] == 0]
    imperial = [dump for dump in racing if dump["units"] == 1]
    if len(metric) < 5 or len(imperial) < 5 or not all(dump["speed_kmh"] > 20 for dump in racing):
        print(f"expected two runs of dumps at speed, got {len(metric)} metric and {len(imperial)} imperial")
        return 1
    failed = [f"dump {index}: {fault}" for index, dump in enumerate(racing) for fault in faults(dump)]
    for line in failed:
        print(line)
    print(f"{len(racing)} dumps, {len(failed)} faults")
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
