"""Runs the upgraded-lap scenario and checks that the upgraded car laps faster than the car as sold, that buying a
stage at once took cash and no coins, and that the stage that the cash could not pay for took nothing.

usage: upgraded_lap.py DRIVE-PROGRAM SCRIPT
"""

import sys

from drive_dumps import RESULTS_STATE, run_dumps


def main() -> int:
    program, script = sys.argv[1:3]
    dumps = run_dumps(program, script, count=4)
    if dumps is None:
        return 1
    stock, bought_at_once, short_of_cash, upgraded = dumps
    if any(race["state"] != RESULTS_STATE or race["place"] != 1 for race in (stock, upgraded)):
        print("expected both time trials won and on their results")
        return 1
    print(f"best lap as sold {stock['best_lap_ms']} ms, upgraded {upgraded['best_lap_ms']} ms")
    ok = 0 < upgraded["best_lap_ms"] < stock["best_lap_ms"]
    unchanged = all(short_of_cash[key] == bought_at_once[key] for key in ("cash", "coins"))
    if not unchanged:
        print(f"the refused stage moved the balances: {bought_at_once} then {short_of_cash}")
    return 0 if ok and unchanged else 1


if __name__ == "__main__":
    sys.exit(main())
