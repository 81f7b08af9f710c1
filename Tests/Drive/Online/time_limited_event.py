"""Opens the time-limited event from the main menu while the service's configuration offers it, and not before: its
race counts its stars, and a prize that they reach is paid once.

usage: time_limited_event.py DRIVE_PROGRAM [SHOTS_FOLDER]

A reference service of its own and one player, who plays the first race and buys the first car. A start while the
service's configuration offers no event shows none. The operator then uploads a configuration ("onlineConfig.json")
whose "time_limited_events_config" schedules the game data's event 3301 around now, and the next start shows it on
the main menu: its screen over the prize car, its races, one race won by the game's own driver, whose stars reach the
coin prize, which is taken once. Screenshots go to SHOTS_FOLDER when it is given.
"""

import json
import os
import sys
import tempfile
import time
from pathlib import Path
from types import SimpleNamespace

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import last_dump, play_first_car, run, start_service  # noqa: E402
from Service import assets, gameconfig  # noqa: E402
from Service.state import State  # noqa: E402

EVENT = 3301
COIN_PRIZE = 8000
COIN_STARS = 2
COIN_DIGIT = 2  # The coins' status is the last digit of "tle_prizes".

WITHOUT = """wait-state 4 3000
wait-online ready 3000
frames 300
{shot}home-without-event.png
dump
"""

# The event's screen, its races, one race driven by the game's own driver, and the prize that its stars reach.
WITH = """wait-state 4 3000
wait-online ready 3000
wait-until tle == {event} 900
frames 60
{shot}home-with-event.png
press btnTimeLimitedEvent
wait-state 17 300
frames 60
{shot}event.png
dump
press btnEventRaces
wait-state 9 300
frames 30
{shot}event-races.png
press eventRace0
wait-state 7 300
frames 30
press btnStartRace
wait-state 32 3000
tap 0.5 0.5
wait-state 34 300
autopilot on
wait-state 45 20000
frames 30
dump
press btnContinue
wait-state 9 900
frames 60
{shot}event-races-after.png
dump
key-down Escape
key-up Escape
wait-state 17 300
frames 60
{shot}event-prize-waits.png
press btnTake2
frames 60
{shot}event-prize-taken.png
dump
"""

# A later start keeps what was taken; the player's profile as other players see it, read from the service.
AGAIN = """wait-state 4 3000
wait-online ready 3000
wait-until tle == {event} 900
frames 30
dump
online profile-view self
wait-state 71 300
frames 900
{shot}profile-as-others-see-it.png
"""


def offer_event(state_file, service_address, hours_before, hours_after):
    """Uploads the service's own configuration with the event scheduled around now, as an operator would."""
    document = json.loads(gameconfig.online_config(SimpleNamespace(service_address=service_address)))
    now = time.time()
    stamp = lambda seconds: time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(seconds))  # noqa: E731
    document["time_limited_events_config"] = {"events": [{
        "id": EVENT, "start_date": stamp(now - hours_before * 3600), "end_date": stamp(now + hours_after * 3600)}]}
    assets.put(State(str(state_file)), assets.SHARED, gameconfig.ONLINE_CONFIG, json.dumps(document).encode())


def main():
    drive = sys.argv[1]
    shots = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
    shot = f"screenshot {shots}/" if shots else "# screenshot "
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder)
        try:
            environment = dict(os.environ, **settings)
            home = folder / "home"
            play_first_car(drive, home, environment)

            status, output = run(drive, home, WITHOUT.format(shot=shot), environment)
            without = last_dump(output)
            if status != 0 or without is None:
                raise SystemExit(f"the start without an event failed:\n{output}")
            if without.get("tle", -1) != -1:
                raise SystemExit(f"an event runs that the service does not offer: {without}")

            address = settings["SPEEDHALL_REPORT_URL"].removeprefix("https://")
            offer_event(folder / "state.db", address, 2, 48)
            status, output = run(drive, home, WITH.format(shot=shot, event=EVENT), environment)
            if status != 0:
                raise SystemExit(f"the start with the event failed:\n{output}")
            dumps = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
            opened, raced, counted, taken = dumps[-4:]
            stars = counted["tle_stars"]
            print(f"before the race: coins {opened['coins']}, stars {opened['tle_stars']}; race: place "
                  f"{raced.get('final_place')}, won {raced.get('won')}; after: stars {stars}, prizes "
                  f"{counted['tle_prizes']:03d}, coins {counted['coins']}; taken: prizes {taken['tle_prizes']:03d}, "
                  f"coins {taken['coins']}")
            if opened["tle_stars"] != 0 or stars <= 0:
                raise SystemExit("the race counted no stars")
            if stars < COIN_STARS:
                raise SystemExit(f"{stars} stars do not reach the coin prize; the race was lost")
            if counted["tle_prizes"] % 10 != 1:
                raise SystemExit("the coin prize was not reached")
            if taken["tle_prizes"] % 10 < 2 or taken["coins"] - counted["coins"] != COIN_PRIZE:
                raise SystemExit(f"the coin prize was not paid: {counted['coins']} -> {taken['coins']}")

            status, output = run(drive, home, AGAIN.format(shot=shot, event=EVENT), environment)
            again = last_dump(output)
            if status != 0 or again is None:
                raise SystemExit(f"the last start failed:\n{output}")
            if again["coins"] != taken["coins"] or again["tle_prizes"] % 10 < 2:
                raise SystemExit(f"the prize was lost or paid again: coins {taken['coins']} -> {again['coins']}")
        finally:
            service.terminate()
            service.wait()
    print(f"the event opened only once offered, counted {stars} stars and paid its coin prize once")


if __name__ == "__main__":
    main()
