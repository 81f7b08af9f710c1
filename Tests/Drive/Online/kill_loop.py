"""Kills the game at random moments while gifts arrive, and checks that none is paid twice and the profile survives.

usage: kill_loop.py DRIVE_PROGRAM ROUNDS [SEED]

A reference service of its own and one player, who plays the first race and buys the first car once. Then, ROUNDS
times: one gift of 1 cash is queued on the player's secured transport, and the game is started in the player's home
and killed (SIGKILL) at a random moment between its start and the end of its log-in and inbox read. A last start runs to
the end. The cash then grew by at most one per gift (no gift paid twice), the car is still owned (the profile was not
lost), and the gifts that were lost, delivered by the service but killed before the game kept them, are counted.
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
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
SCRIPTS = Path(__file__).resolve().parent / "TwoPlayers"
sys.path.insert(0, str(ROOT))

from Service import messages  # noqa: E402
from Service.state import State  # noqa: E402

# A start in the menus with the log-in and one inbox read, then time for the gifts to be paid.
RUN = """wait-state 4 3000
wait-online ready 3000
frames 120
dump
"""


def start_service(folder, *options):
    """The reference service on a free port, with its state in `folder` and any further command-line options."""
    settings = folder / "settings"
    process = subprocess.Popen([sys.executable, "-m", "Service", "--port", "0", "--state", str(folder / "state.db"),
                                *options],
                               cwd=ROOT, stdout=settings.open("w"), stderr=subprocess.DEVNULL,
                               env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    for _ in range(300):
        text = settings.read_text() if settings.exists() else ""
        if "SPEEDHALL_SERVICE_LOG" in text:
            values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
            return process, values
        time.sleep(0.1)
    process.kill()
    raise SystemExit("the service did not start")


def last_dump(output):
    dumps = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
    return dumps[-1] if dumps else None


def run(drive, home, script, environment, kill_after=None):
    script_file = home.parent / "script.drive"
    script_file.write_text(script)
    process = subprocess.Popen([drive, str(script_file)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               env=dict(environment, SPEEDHALL_HOME=str(home)), text=True)
    if kill_after is None:
        output, _ = process.communicate()
        return process.returncode, output
    try:
        output, _ = process.communicate(timeout=kill_after)
        return process.returncode, output
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGKILL)
        output, _ = process.communicate()
        return None, output


def play_first_car(drive, home, environment):
    """A new player's first race and first car; the drive tool's output."""
    status, output = run(drive, home, (SCRIPTS / "first-car.drive").read_text(), environment)
    if status != 0:
        # The dealer's car loads in the background, which a loaded machine may keep waiting: once more.
        shutil.rmtree(home, ignore_errors=True)
        status, output = run(drive, home, (SCRIPTS / "first-car.drive").read_text(), environment)
    if status != 0:
        raise SystemExit(f"the first start failed:\n{output}")
    return output


def player_credential(state_file):
    with sqlite3.connect(state_file) as db:
        kind, user = db.execute("SELECT kind, user FROM credentials ORDER BY created LIMIT 1").fetchone()
    return f"{kind}:{user}"


def main():
    drive, rounds = sys.argv[1], int(sys.argv[2])
    random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder)
        try:
            environment = dict(os.environ, **settings)
            home = folder / "home"
            before = last_dump(play_first_car(drive, home, environment))
            credential = player_credential(folder / "state.db")
            state = State(str(folder / "state.db"))

            # How long a whole start takes, to spread the kills over it.
            started = time.monotonic()
            status, output = run(drive, home, RUN, environment)
            whole = time.monotonic() - started
            base = last_dump(output)["cash"]
            print(f"a whole start takes {whole:.1f} s; cash {before['cash']} -> {base}")

            for round_number in range(rounds):
                messages.send_gift(state, credential, [("cash", 1)], text=f"gift {round_number}")
                run(drive, home, RUN, environment, kill_after=random.uniform(0.0, whole))
            status, output = run(drive, home, RUN + "frames 300\ndump\n", environment)
            if status != 0:
                raise SystemExit(f"the last start failed; the profile may be lost:\n{output}")
            after = last_dump(output)
        finally:
            service.terminate()
            service.wait()
    paid = after["cash"] - base
    print(f"{rounds} gifts of 1 cash, {paid} paid, {rounds - paid} lost; cars {after['cars']}")
    if paid > rounds:
        raise SystemExit(f"{paid - rounds} gifts were paid twice")
    if after["cars"] != before["cars"]:
        raise SystemExit("the profile lost its car")


if __name__ == "__main__":
    main()
