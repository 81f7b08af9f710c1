"""Kills the game at random moments of its online requests while it buys challenge entries, and checks that no
entry is refunded twice and the profile survives.

usage: purchase_kill_loop.py DRIVE_PROGRAM ROUNDS [SEED]

A reference service of its own and one player, who plays the first race and buys the first car once, and is sent
coins for the entries as a gift. Then, ROUNDS times: the game is started in the player's home, logs in, buys a challenge entry
(whose opponent search goes to the service) and is killed (SIGKILL) at a random moment between its start and the end
of that search. An entry that was kept with its price in the save is refunded by the next start; one that was not
kept took no price either. A last start runs to the end, and its coins are then those of the start: never more (no
entry refunded twice), never less (no price kept without its entry), with the car still owned.
"""

import os
import random
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import last_dump, play_first_car, player_credential, run, start_service  # noqa: E402
from Service import messages  # noqa: E402
from Service.state import State  # noqa: E402

# A start in the menus, the log-in, one entry bought and its search under way.
BUY = """wait-state 4 3000
wait-online ready 3000
online challenge-buy
frames 120
dump
"""
# A start that only settles what the last one left, and takes the gifts that wait.
SETTLE = """wait-state 4 3000
wait-online ready 3000
frames 300
dump
"""
GIFT_COINS = 100000


def main():
    drive, rounds = sys.argv[1], int(sys.argv[2])
    random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder)
        try:
            environment = dict(os.environ, **settings)
            home = folder / "home"
            output = play_first_car(drive, home, environment)
            before = last_dump(output)
            # Coins for the entries, as a gift that the next start takes.
            messages.send_gift(State(str(folder / "state.db")), player_credential(folder / "state.db"),
                               [("coins", GIFT_COINS)], text="coins for the entries")

            started = time.monotonic()
            status, output = run(drive, home, SETTLE, environment)
            if status != 0:
                raise SystemExit(f"a start failed:\n{output}")
            base = last_dump(output)
            status, output = run(drive, home, BUY, environment)
            whole = time.monotonic() - started
            bought = last_dump(output)
            if status != 0 or bought is None or bought["coins"] >= base["coins"]:
                raise SystemExit(f"no entry could be bought (coins {base['coins']}):\n{output}")
            print(f"a start with a purchase takes {whole:.1f} s; an entry costs {base['coins'] - bought['coins']}")

            killed = 0
            for _ in range(rounds):
                status, _ = run(drive, home, BUY, environment, kill_after=random.uniform(0.0, whole))
                killed += status is None
            status, output = run(drive, home, SETTLE, environment)
            if status != 0:
                raise SystemExit(f"the last start failed; the profile may be lost:\n{output}")
            after = last_dump(output)
        finally:
            service.terminate()
            service.wait()
    print(f"{rounds} starts with a purchase, {killed} killed; coins {base['coins']} -> {after['coins']}, "
          f"cars {after['cars']}, purchases pending {after['purchases_pending']}")
    if after["coins"] > base["coins"]:
        raise SystemExit(f"{after['coins'] - base['coins']} coins too many: an entry was refunded twice")
    if after["coins"] < base["coins"]:
        raise SystemExit(f"{base['coins'] - after['coins']} coins lost: a price was kept without its entry")
    if after["cars"] != before["cars"]:
        raise SystemExit("the profile lost its car")


if __name__ == "__main__":
    main()
