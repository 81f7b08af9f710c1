#!/usr/bin/env python3
"""Kills the game at random moments around its saves, and checks each time that the profile still loads.

    kill_saves.py DRIVE FIRST_START [--seed N] [--kills N] [--longest SECONDS]

FIRST_START, a script of a new player's first race on to the menus, makes the first save. Then, --kills times, the
game is started on the same home with random input that goes through the menus, which save as they change, and is
killed (SIGKILL) after a random time of up to --longest seconds. Every run dumps the profile's cash, coins and cars
each frame. After each kill the game is started again: it must come to the menus, as a player with a saved profile
does, and its cash, coins and cars must be those of one of the dumps seen so far, not a new player's, or those of the
killed run's last dump after one purchase.
"""

import argparse
import hashlib
import json
import os
import random
import signal
import subprocess
import sys
import tempfile

from rough_play import random_script, report

CHECK_SCRIPT = "wait-state 2 600\nframes 30\ndump\n"
KILLED_RUN_FRAMES = 3000


def wallets(output):
    """The (cash, coins, cars) of each dump line."""
    found = []
    for line in output.splitlines():
        if line.startswith("{"):
            fields = json.loads(line)
            if "cash" in fields:
                found.append((fields["cash"], fields["coins"], fields["cars"]))
    return found


def bought_in_last_frame(run_wallets, loaded):
    """True when `loaded` is the last dump of the killed run with one car more, paid for: a purchase saves at once,
    and the kill can fall between that save and the frame's dump."""
    if not run_wallets:
        return False
    cash, coins, cars = run_wallets[-1]
    spent = (cash - loaded[0], coins - loaded[1])
    return loaded[2] == cars + 1 and min(spent) >= 0 and max(spent) > 0


def saved_files_digest(home):
    digest = hashlib.sha256()
    for folder, _, names in sorted(os.walk(os.path.join(home, "Documents"))):
        for name in sorted(names):
            with open(os.path.join(folder, name), "rb") as file:
                digest.update(name.encode() + file.read())
    return digest.hexdigest()


def run(drive, script_path, env, output_path, kill_after=None):
    with open(output_path, "w") as output:
        process = subprocess.Popen([drive, script_path], stdout=output, stderr=subprocess.STDOUT, env=env)
        if kill_after is None:
            status = process.wait()
        else:
            try:
                status = process.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                process.send_signal(signal.SIGKILL)
                status = process.wait()
    with open(output_path) as output:
        return status, output.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("first_start")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--longest", type=float, default=6.0, help="seconds before the latest kill")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        env = dict(os.environ, SPEEDHALL_HOME=home)
        output_path = os.path.join(folder, "output")
        status, output = run(args.drive, args.first_start, env, output_path)
        if status != 0:
            print(f"the first start failed with {status}:\n{output[-2000:]}", file=sys.stderr)
            return 1
        seen = set(wallets(output))

        script_path = os.path.join(folder, "rough.drive")
        check_path = os.path.join(folder, "check.drive")
        with open(check_path, "w") as check:
            check.write(CHECK_SCRIPT)
        failures = []
        killed_after_save = 0
        for kill in range(1, args.kills + 1):
            with open(script_path, "w") as script:
                script.write(random_script(rng, KILLED_RUN_FRAMES, dump_every=1))
            before = saved_files_digest(home)
            kill_after = rng.uniform(0.2, args.longest)
            status, output = run(args.drive, script_path, env, output_path, kill_after)
            run_wallets = wallets(output)
            seen.update(run_wallets)
            saved = saved_files_digest(home) != before
            killed_after_save += saved
            if status not in (0, -signal.SIGKILL):
                failures.append(f"kill {kill} (seed {args.seed}): the run ended with {status}: {output[-400:]}")
                break

            status, output = run(args.drive, check_path, env, output_path)
            loaded = wallets(output)
            where = f"kill {kill} (seed {args.seed}, after {kill_after:.2f} s, saved in the run: {saved})"
            if status != 0:
                failures.append(f"{where}: the next start did not reach the menus: {output[-400:]}")
                break
            if not loaded or not (loaded[-1] in seen or bought_in_last_frame(run_wallets, loaded[-1])):
                failures.append(f"{where}: the next start loaded {loaded[-1:]}, none of the dumps seen")
                break
            seen.add(loaded[-1])
            print(f"kill {kill}: after {kill_after:.2f} s, saved: {saved}, loaded {loaded[-1]}", flush=True)

    return report(failures, f"{kill} kills, {killed_after_save} in runs that had saved")


if __name__ == "__main__":
    sys.exit(main())
