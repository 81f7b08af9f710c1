"""Kills the game during each of its online requests, and checks that no profile is lost and no purchase is credited
twice.

usage: online_kill_loop.py DRIVE_PROGRAM KILLS [SEED]

A reference service of its own and one player, who plays the first race, buys the first car and passes the first
upgrade, so that every start finds its save online and uploads it again, and is sent coins for challenge entries as a
gift. A measuring start then logs in, buys an entry and settles it, and the requests that the service saw are sorted
into the stages of the online road: the log-in, the online save's read and its upload, the configuration, the price
list, the purchase's opponent search and the search's confirmation. Then KILLS starts: each picks a stage in turn and
one of that stage's requests at random, starts the game (one that is to be killed at the upload keeps the device's
save when the conflict dialog asks), follows the service's request log, and kills the game (SIGKILL) when the service
has answered that request, after a random delay of up to 0.3 s, so that the kill lands while the reply travels or is
being applied. A last start settles what is left; its coins are then those before the kills (no entry refunded twice,
no price kept without its entry), the car is still owned and nothing waits. The kills by stage are printed.
"""

import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import last_dump, player_credential, run, start_service  # noqa: E402
from Service import messages  # noqa: E402
from Service.state import State  # noqa: E402

# A start in the menus, the log-in, one entry bought and its search settled.
BUY = """wait-state 4 3000
wait-online ready 3000
online challenge-buy
frames 300
dump
"""
# A start that answers the save conflict dialog, if one opens, by keeping the device's save, which then goes up: a kill
# between an upload's stamp in the device's save and the service's store leaves the two apart, and the dialog asks.
UPLOAD = """wait-state 4 3000
wait-online ready 3000
wait-until popups == 1 900
press btnRightButton
frames 300
"""
SETTLE = """wait-state 4 3000
wait-online ready 3000
frames 300
dump
"""
GIFT_COINS = 100000
ROUND_LIMIT_S = 180

# The stages of the online road, by the requests' methods and paths; the first that matches names a request's stage.
STAGES = (
    ("log-in", lambda method, path: path in ("/config", "/locate", "/authorize", "/users/me", "/devices/mydevice")
     or path.startswith("/profiles/me/myprofile")),
    ("save read", lambda method, path: method == "GET" and path == "/data/me/save_data"),
    ("save upload", lambda method, path: method == "POST" and path == "/data/me/save_data"),
    ("configuration", lambda method, path: path.startswith("/configs/") or path.endswith("onlineConfig.json")),
    ("price list", lambda method, path: path.startswith("/pricelist")),
    ("purchase", lambda method, path: "match" in path),
    ("confirmation", lambda method, path: path.startswith("/profiles/") or path.endswith(".wsgi")),
)


def stage_of(entry):
    return next((name for name, test in STAGES if test(entry["method"], entry["path"])), None)


class RequestLog:
    """Follows the service's request log from its current end."""

    def __init__(self, path):
        self.file = open(path, "r", encoding="utf-8")
        self.file.seek(0, os.SEEK_END)
        self.pending = ""

    def new_entries(self):
        self.pending += self.file.read()
        lines = self.pending.split("\n")
        self.pending = lines.pop()
        return [json.loads(line) for line in lines if line.strip()]

    def close(self):
        self.file.close()


def write_script(home, script):
    path = home.parent / "script.drive"
    path.write_text(script)
    return path


def measure(drive, home, environment, log_path):
    """One whole start with a purchase: its requests' stages in order, and its dump."""
    log = RequestLog(log_path)
    try:
        status, output = run(drive, home, BUY, environment)
        entries = log.new_entries()
    finally:
        log.close()
    if status != 0:
        raise SystemExit(f"the measuring start failed:\n{output}")
    return [(stage_of(e), f"{e['method']} {e['path']}") for e in entries], output


def killed_start(drive, home, environment, log_path, stage, index, delay):
    """Starts the game and kills it `delay` s after the service has answered request `index` of `stage`. Answers
    whether it was killed there (False: the start ended, or its time ran out, first)."""
    log = RequestLog(log_path)
    script = UPLOAD if stage == "save upload" else BUY
    process = subprocess.Popen([drive, str(write_script(home, script))], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=dict(environment, SPEEDHALL_HOME=str(home)))
    try:
        seen = 0
        deadline = time.monotonic() + ROUND_LIMIT_S
        while process.poll() is None and time.monotonic() < deadline:
            for entry in log.new_entries():
                if stage_of(entry) == stage:
                    seen += 1
                    if seen == index + 1:
                        time.sleep(delay)
                        process.send_signal(signal.SIGKILL)
                        process.wait()
                        return True
            time.sleep(0.005)
        return False
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
        process.wait()
        log.close()


def main():
    drive, kills = sys.argv[1], int(sys.argv[2])
    random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder)
        try:
            environment = dict(os.environ, **settings)
            log_path = settings["SPEEDHALL_SERVICE_LOG"]
            home = folder / "home"
            # Past the first upgrade, so that each start uploads the save it has just found online.
            first = (Path(__file__).resolve().parent / "SaveConflict" / "a-uploads.drive").read_text()
            status, output = run(drive, home, first, environment)
            if status != 0:
                shutil.rmtree(home, ignore_errors=True)
                status, output = run(drive, home, first, environment)
            if status != 0:
                raise SystemExit(f"the first start failed:\n{output}")
            before = last_dump(output)
            messages.send_gift(State(str(folder / "state.db")), player_credential(folder / "state.db"),
                               [("coins", GIFT_COINS)], text="coins for the entries")
            status, output = run(drive, home, SETTLE, environment)
            if status != 0:
                raise SystemExit(f"a start failed:\n{output}")
            base = last_dump(output)

            requests, output = measure(drive, home, environment, log_path)
            bought = last_dump(output)
            if bought is None or bought["coins"] >= base["coins"]:
                raise SystemExit(f"no entry could be bought (coins {base['coins']}):\n{output}")
            counts = {name: sum(stage == name for stage, _ in requests) for name, _ in STAGES}
            for name, _ in STAGES:
                print(f"{name}: {sorted(set(r for stage, r in requests if stage == name))}")
            print("a start's requests by stage: " + ", ".join(f"{n} {c}" for n, c in counts.items()))
            missing = [name for name, count in counts.items() if count == 0]
            if missing:
                raise SystemExit(f"a start made no request of: {', '.join(missing)}; its requests: {requests}")
            # What a start after a purchase settles: its coins are where the next starts must end.
            status, output = run(drive, home, SETTLE, environment)
            base = last_dump(output)

            killed = {name: 0 for name, _ in STAGES}
            missed = {name: 0 for name, _ in STAGES}
            for round_number in range(kills):
                stage = STAGES[round_number % len(STAGES)][0]
                index = random.randrange(counts[stage])
                if killed_start(drive, home, environment, log_path, stage, index, random.uniform(0.0, 0.3)):
                    killed[stage] += 1
                else:
                    missed[stage] += 1
                if (round_number + 1) % 20 == 0:
                    print(f"{round_number + 1} starts: " + ", ".join(f"{n} {killed[n]}" for n, _ in STAGES),
                          flush=True)
            status, output = run(drive, home, SETTLE, environment)
            if status != 0:
                raise SystemExit(f"the last start failed; the profile may be lost:\n{output}")
            after = last_dump(output)
        finally:
            service.terminate()
            service.wait()
    print("kills by stage: " + ", ".join(f"{n} {killed[n]} (ended first {missed[n]})" for n, _ in STAGES))
    print(f"coins {base['coins']} -> {after['coins']}, cars {after['cars']}, "
          f"purchases pending {after['purchases_pending']}")
    if after["coins"] > base["coins"]:
        raise SystemExit(f"{after['coins'] - base['coins']} coins too many: an entry was refunded twice")
    if after["coins"] < base["coins"]:
        raise SystemExit(f"{base['coins'] - after['coins']} coins lost: a price was kept without its entry")
    if after["cars"] != before["cars"]:
        raise SystemExit("the profile lost its car")
    if after["purchases_pending"] != 0:
        raise SystemExit(f"{after['purchases_pending']} purchases still wait")


if __name__ == "__main__":
    main()
