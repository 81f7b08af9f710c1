"""Kills the game at random moments between a challenge race's end and the service's answer, and while gifts arrive,
and checks that no result is lost, no gift is paid twice and the profile survives.

usage: challenge_kill_loop.py DRIVE_PROGRAM ROUNDS [RACES] [SEED]

A reference service of its own, which answers every request a second or two late, and one player, who plays the first
race, buys the first car and logs in. Then RACES times (3 by default): a challenge against generated opponents is
driven by the game's own driver to its results and the game is killed (SIGKILL) at a random moment between the race's
end and the service's answer; and ROUNDS / RACES times after each: the game is started again, sending the result that
it kept, and killed at a random moment of its start. A start that runs to the end settles what the races left (their
results, and the cash of a level that they reached). Then ROUNDS times: one gift of 1 cash is queued on the player's
secured transport, and the game is started and killed at a random moment of its start. A last start runs to the end.
Every race that reached its end is then counted by the service once (no result lost, none counted twice), no result
waits any more, the cash grew by at most one per gift (no gift paid twice), and the car is still owned (the profile
was not lost).
"""

import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import SCRIPTS, last_dump, player_credential, run, start_service  # noqa: E402
from Service import messages  # noqa: E402
from Service.state import State  # noqa: E402

# A challenge against generated opponents, driven to its results, then time for the service's answer.
RACE = """wait-state 4 3000
wait-online ready 3000
frames 60
online challenge-new
wait-until challenge_state > 199 3000
online challenge-start
wait-state 32 6000
tap 0.5 0.5
wait-state 34 300
autopilot on
wait-state 45 30000
dump
wait-until results_pending == 0 3000
dump
"""
# A start that sends what the last one kept, and takes the gifts that wait.
SETTLE = """wait-state 4 3000
wait-online ready 3000
frames 300
dump
"""
# The last start gives the late service time to answer, and reads the inbox once more.
LAST = SETTLE + """online inbox-read
frames 900
dump
"""
# The race's end, where the game keeps its result and sends it; the results screen follows five seconds later.
RACE_END = "state 36"
LATENCY = "1:2"


def race(drive, home, environment, kill_window):
    """Runs a challenge race; with a window, kills the game at a random moment of it after the race's end. Gives
    whether the race reached its end, the seconds from there to the answer (unkilled), and the output."""
    script = home.parent / "race.drive"
    script.write_text(RACE)
    process = subprocess.Popen([drive, str(script)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               env=dict(environment, SPEEDHALL_HOME=str(home)), text=True)
    lines, ended, answered = [], None, None
    killer = None
    for line in process.stdout:
        lines.append(line)
        if line.startswith(RACE_END) and ended is None:
            ended = time.monotonic()
            if kill_window is not None:
                delay = random.uniform(0.0, kill_window)
                killer = threading.Timer(delay, lambda: process.send_signal(signal.SIGKILL))
                killer.start()
        if line.startswith("{") and ended is not None and answered is None and '"results_pending": 0' in line:
            answered = time.monotonic()
    process.wait()
    if killer:
        killer.cancel()
    output = "".join(lines)
    return ended is not None, (answered - ended) if answered and ended else None, process.returncode, output


def counted_races(state_file):
    with sqlite3.connect(state_file) as db:
        return db.execute("SELECT COUNT(*) FROM game_results").fetchone()[0]


def waiting_gifts(state_file):
    """The gifts that the service still holds on the secured transport, not yet taken by the game."""
    with sqlite3.connect(state_file) as db:
        return db.execute("SELECT COUNT(*) FROM messages WHERE transport = 'secured'").fetchone()[0]


def main():
    drive, rounds = sys.argv[1], int(sys.argv[2])
    races = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    random.seed(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder, "--latency", LATENCY)
        state_file = folder / "state.db"
        try:
            environment = dict(os.environ, **settings)
            home = folder / "home"
            first = (SCRIPTS / "first-car.drive").read_text()
            status, output = run(drive, home, first, environment)
            if status != 0:
                shutil.rmtree(home, ignore_errors=True)
                status, output = run(drive, home, first, environment)
            if status != 0:
                raise SystemExit(f"the first start failed:\n{output}")
            before = last_dump(output)
            credential = player_credential(state_file)

            # One race to its answer, to learn how long the answer takes after the race's end.
            reached, window, status, output = race(drive, home, environment, None)
            if status != 0 or not reached or window is None:
                raise SystemExit(f"a challenge race failed:\n{output}")
            ended_races = 1
            started = time.monotonic()
            status, output = run(drive, home, SETTLE, environment)
            whole = time.monotonic() - started
            if status != 0:
                raise SystemExit(f"a start failed:\n{output}")
            print(f"the answer comes {window:.1f} s after a race's end; a start takes {whole:.1f} s")

            killed, gifts, races_killed = 0, 0, 0
            per_race = max(1, rounds // races)
            for number in range(races):
                reached, _, status, output = race(drive, home, environment, window)
                ended_races += reached
                races_killed += status == -signal.SIGKILL
                killed += status == -signal.SIGKILL
                if not reached:
                    raise SystemExit(f"challenge race {number + 1} did not reach its end:\n{output}")
                for _ in range(per_race):
                    status, _ = run(drive, home, SETTLE, environment, kill_after=random.uniform(0.0, whole))
                    killed += status is None
            # The races' results and rewards settled, the gifts are counted from here.
            status, output = run(drive, home, LAST, environment)
            if status != 0:
                raise SystemExit(f"a start failed:\n{output}")
            base = last_dump(output)
            for _ in range(rounds):
                messages.send_gift(State(str(state_file)), credential, [("cash", 1)], text="a kill-loop gift")
                gifts += 1
                status, _ = run(drive, home, SETTLE, environment, kill_after=random.uniform(0.0, whole))
                killed += status is None
            status, output = run(drive, home, LAST, environment)
            if status != 0:
                raise SystemExit(f"the last start failed; the profile may be lost:\n{output}")
            after = last_dump(output)
            counted = counted_races(state_file)
            waiting = waiting_gifts(state_file)
        finally:
            service.terminate()
            service.wait()
    paid = after["cash"] - base["cash"]
    print(f"{ended_races} challenge races ended, {races_killed} of them killed before their results screen's end, "
          f"{races * per_race} starts after them; {rounds} starts with a gift; {killed} kills in all; results counted by the service {counted}, "
          f"waiting in the game {after.get('results_pending')}; gifts {gifts}, paid {paid}, still on the service "
          f"{waiting}, kept unpaid {after.get('gifts_pending')}, lost {gifts - paid - waiting}; cars {after['cars']}")
    if counted != ended_races:
        raise SystemExit(f"{ended_races - counted} results lost" if counted < ended_races
                         else f"{counted - ended_races} results counted twice")
    if after.get("results_pending", 0) != 0:
        raise SystemExit("a result still waits for the service")
    if paid > gifts:
        raise SystemExit(f"{paid - gifts} cash too many: a gift was paid twice")
    if after["cars"] != before["cars"]:
        raise SystemExit("the profile lost its car")


if __name__ == "__main__":
    main()
