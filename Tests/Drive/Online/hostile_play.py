"""Two players play the online game at random against a reference service that injects faults, and nothing breaks.

usage: hostile_play.py DRIVE_PROGRAM [--seed N] [--minutes M] [--faults SEED:RATE[:KINDS] | --no-faults]
                       [--life-minutes M] [--keep DIR]

One service, started with `--faults` (every kind, a tenth of the requests, by default), and two players, each in a
home of its own and a drive program of its own that reads its lines as they are chosen ("-"). After a new player's
first race and car, each player plays M minutes of game time (33 ms a frame) of seeded random play: the visible
buttons of each screen, the races that they start (driven by the game's own driver, or left by the pause menu), and
what the menus ask of the online managers: new, bought and answered challenges and their races, the inbox, gifts that
the service queues, the global board, the player's own and the other's profile, and a team founded, joined, posted on,
read and left. The game is started again on the same home every --life-minutes, and once more at the end to settle
what waits.

The run fails, naming the player, the frame and the reason, on:
- a crash: a drive program that dies, ends with a status other than 0, or whose error output holds a sanitizer report;
- a screen that cannot be left: from every state reached, the back road (the back key, the pause menu's quit, a back,
  close or answer button) returns to the main menu or the multiplayer hub within BACK_STEPS steps;
- a frame that waits for the network: a frame longer than the service's stall, which only a wait on a stalled
  request could take (the longest frames are printed for a comparison with a run without faults);
- memory growth: in one life of the program, the resident memory over the menus, sampled every few minutes of game
  time, grows by more than GROWTH_MB from its second quarter to its last (the slope of each life is printed);
- something lost, or counted twice: each challenge race run is one result at the service; each gift that left the
  service's queue was paid once (one gift event each); each tracking event seen in the game's store arrived once;
  the save that the service holds has the balances that the game shows; no purchase waits;
- the service's own invariants (`service_invariants.py`): balances and ratings against their movements, teams.
"""

import argparse
import collections
import json
import os
import re
import random
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from kill_loop import start_service  # noqa: E402
from service_invariants import check_invariants  # noqa: E402
from tracking_kill_loop import STORE_FILES, stored_tokens, varint  # noqa: E402
from Service import messages  # noqa: E402
from Service.faults import DEFAULT_STALL  # noqa: E402
from Service.state import State  # noqa: E402

FRAME_MS = 33
MAIN_MENU, HUB = 4, 59
HOME_STATES = (MAIN_MENU, HUB)
LOADING_STATES = (1, 2, 3, 29, 30)
RACE_STATES = (31, 32, 33, 34, 35, 36, 37)
PAUSE_STATES = range(38, 45)
RESULTS_STATES = range(45, 54)
BACK_STEPS = 12  # steps of the back road to the main menu or the hub
LOADING_FRAMES = 6000  # a load that takes longer than this, in frames, is stuck
RACE_FRAMES = 30000  # the game's own driver finishes a race in fewer frames
# Buttons that go back or answer a pop-up, in the order the back road tries them.
BACK_BUTTONS = ("mc_btn_back", "btnBack", "btnClose", "btnOk", "btnNo", "btnLater", "btnSkip", "btnContinue",
                "btnDone", "btnRemovedOk", "btnResume")
# Buttons that random play leaves alone: they leave the game for a store or a browser, or end it.
AVOIDED_BUTTONS = ("btnShop", "btnFacebook", "btnRate")
ANSWER = re.compile(r"(?P<word>ok|failed) (?P<frame>\d+)(?:: (?P<reason>.*))?$")
GROWTH_MB = 40
SAMPLE_MINUTES = 3  # game time between two samples of the memory
WARM_UP_MINUTES = 3
GIFT_EVENT = 51817
# A new player's first race and car and the first upgrade, after which the save goes online as the game plays.
FIRST_START = (HERE / "SaveConflict" / "a-uploads.drive").read_text().split("# The first upload")[0]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer")


class Fault(Exception):
    """What broke, as the report names it."""


class Drive:
    """One life of the drive program in a player's home, which carries out one line at a time."""

    def __init__(self, program, home, folder, name, environment):
        self.times = folder / f"{name}.times"
        self.errors_path = folder / f"{name}.err"
        self.errors = self.errors_path.open("w")
        self.transcript = (folder / f"{name}.lines").open("w", buffering=1)
        self.process = subprocess.Popen([program, "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True, bufsize=1,
                                        env=dict(environment, SPEEDHALL_HOME=str(home),
                                                 SPEEDHALL_FRAME_TIMES=str(self.times)))
        self.state = 0
        self.frame = 0
        self.dump = {}
        self.buttons = []

    def do(self, line):
        """Carries out one line; its failure, or an empty text. Raises Fault when the program has gone."""
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except OSError:
            raise Fault(f"the program had ended before '{line}'") from None
        self.transcript.write(f"> {line}\n")
        for text in self.process.stdout:
            text = text.rstrip("\n")
            self.transcript.write(f"< {text}\n")
            if text.startswith("state "):
                self.state = int(text.split()[1])
            elif text.startswith('{"buttons"'):
                self.buttons = json.loads(text)["buttons"]
            elif text.startswith("{"):
                self.dump = json.loads(text)
            # The game's own output may leave a line open before the answer.
            elif answer := ANSWER.search(text):
                self.frame = int(answer["frame"])
                return answer["reason"] or "" if answer["word"] == "failed" else ""
        self.process.wait()
        raise Fault(f"the program died at '{line}' with status {self.process.returncode}")

    def look(self):
        self.do("dump")
        self.do("buttons")
        return self.dump

    def resident_mb(self):
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) / 1024
        except OSError:
            pass
        return None

    def end(self):
        """Closes the input, which ends the game as the window's close does; raises Fault on a bad end."""
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            status = self.process.wait(timeout=300)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Fault("the program did not end within 300 s of its input's end") from None
        self.errors.close()
        self.transcript.close()
        errors = self.errors_path.read_text(errors="replace")
        marks = [mark for mark in SANITIZER_MARKS if mark in errors]
        if marks:
            raise Fault(f"sanitizer report ({marks[0]}) in {self.errors_path}:\n{errors[-3000:]}")
        if status != 0:
            raise Fault(f"the program ended with status {status}:\n{errors[-2000:]}")

    def frame_times(self):
        return [float(line) for line in self.times.read_text().split()] if self.times.exists() else []


class Player:
    """One player's seeded random play, in a thread of its own."""

    def __init__(self, name, run, seed):
        self.name = name
        self.run = run
        self.rng = random.Random(f"{seed}:{name}")
        self.home = run.folder / f"home-{name}"
        self.other = None
        self.drive = None
        self.lives = 0
        self.frames = 0  # game frames played, over every life
        self.faults = []
        self.challenge_races = 0  # challenge races started: each ends with results, a quit's too
        self.states = collections.Counter()
        self.back_roads = 0
        self.roads_tried = set()  # the states from which the back road was taken
        self.actions = collections.Counter()
        self.memory = []  # per life: [(frame, MB)] over the menus
        self.longest = []  # (ms, life, frame) of each life's longest frame once loaded
        self.frame_sample = []  # every frame's time once loaded, over all lives
        self.store_tokens = set()  # every tracking event seen in the game's store
        self.waiting_tokens = set()  # those that the store holds at the end of the last life
        self.gifts_sent = 0
        self.team_names = 0

    # --- lives ---

    def start(self):
        self.lives += 1
        self.drive = Drive(self.run.program, self.home, self.run.folder, f"{self.name}-{self.lives}", self.run.env)
        self.memory.append([])
        self.last_state = 0
        self.next_sample = WARM_UP_MINUTES * 60000 // FRAME_MS

    def stop(self):
        drive, self.drive = self.drive, None
        drive.end()
        self.frames += drive.frame
        print(f"player {self.name}: life {self.lives} ended at frame {drive.frame}, {self.frames} frames played, "
              f"{len(self.faults)} faults", flush=True)
        times = drive.frame_times()
        settled = times[200:]
        if settled:
            longest = max(settled)
            self.longest.append((longest, self.lives, 200 + settled.index(longest)))
            self.frame_sample += settled
            if longest >= self.run.stall_s * 1000 * 0.8:
                self.fault(f"life {self.lives}: frame {200 + settled.index(longest)} took {longest:.0f} ms, as long "
                           f"as a stalled request")
        self.waiting_tokens = stored_tokens(self.home / "Documents")
        self.store_tokens |= self.waiting_tokens

    def fault(self, text):
        self.faults.append(f"player {self.name}, life {self.lives}, frame {self.drive.frame if self.drive else '-'}: "
                           f"{text}")

    def played(self):
        return self.frames + (self.drive.frame if self.drive else 0)

    # --- what a line does to the state ---

    def do(self, line):
        failure = self.drive.do(line)
        self.follow()
        return failure

    def follow(self):
        """Keeps the counts of states and challenge races, and the memory samples, as the state moves."""
        drive = self.drive
        if drive.state in RACE_STATES and self.last_state not in RACE_STATES and drive.look().get("challenge_race"):
            self.challenge_races += 1
        self.last_state = drive.state
        self.states[drive.state] += 1
        if drive.frame >= self.next_sample:
            self.next_sample += SAMPLE_MINUTES * 60000 // FRAME_MS
            dump = drive.look()
            mb = drive.resident_mb()
            if mb is not None and dump.get("scene") == 2:
                self.memory[-1].append((drive.frame, mb))

    def settle_loads(self):
        """Runs frames while the game loads, with time for its loading threads; Fault when a load never ends."""
        waited = 0
        while self.drive.state in LOADING_STATES:
            if waited >= LOADING_FRAMES:
                raise Fault(f"state {self.drive.state} still loading after {waited} frames")
            self.do("frames 30")
            waited += 30
            time.sleep(0.01)

    # --- the back road ---

    def back_road(self):
        """From where the player is, back to the main menu or the hub; Fault when BACK_STEPS steps do not get
        there."""
        self.back_roads += 1
        path = []
        for _ in range(BACK_STEPS):
            self.settle_loads()
            dump = self.drive.look()
            state = self.drive.state
            if state in HOME_STATES and not dump.get("popups"):
                return
            path.append(state)
            buttons = self.drive.buttons
            if state in RACE_STATES:
                self.escape()
            elif state in PAUSE_STATES and "btnQuit" in buttons:
                self.do("press btnQuit")
                self.do("frames 30")
                self.drive.do("buttons")
                if "btnYes" in self.drive.buttons:
                    self.do("press btnYes")
            else:
                before = (state, tuple(buttons), dump.get("popups"))
                self.escape()
                self.drive.look()
                if (self.drive.state, tuple(self.drive.buttons), self.drive.dump.get("popups")) == before:
                    for name in BACK_BUTTONS:
                        if name in buttons:
                            self.do(f"press {name}")
                            break
            self.do("frames 45")
        self.settle_loads()
        self.drive.look()
        if self.drive.state not in HOME_STATES:
            self.drive.do(f"screenshot {self.run.folder}/stuck-{self.name}-{self.lives}-{self.drive.frame}.png")
            raise Fault(f"no back road: {BACK_STEPS} steps went through states {path} to {self.drive.state} "
                        f"(buttons {self.drive.buttons}, pop-ups {self.drive.dump.get('popups')})")

    def escape(self):
        self.do("key-down Escape")
        self.do("frames 2")
        self.do("key-up Escape")
        self.do("frames 30")

    # --- random play ---

    def race(self):
        """A race that has started: driven to its results by the game's own driver, or left from the pause menu."""
        # The intro waits for a tap, the countdown for its time.
        for _ in range(10):
            if self.drive.state == 34 or self.drive.state not in RACE_STATES:
                break
            if self.drive.state == 32:
                self.do("tap 0.5 0.5")
            self.do("wait-state 34 300")
        if self.drive.state not in RACE_STATES:
            return
        if self.rng.random() < 0.8:
            self.do("autopilot on")
            driven = 0
            while self.drive.state in RACE_STATES:
                if driven >= RACE_FRAMES:
                    self.fault(f"a race driven by the game's own driver had no end in {RACE_FRAMES} frames")
                    return
                self.do("wait-state 45 1500")
                driven += 1500
        else:
            self.do(f"frames {self.rng.randint(30, 900)}")
            self.back_road()

    def online_action(self):
        other_team = self.run.team_of(self.other)
        choices = ["challenge-new", "challenge-new pro", "challenge-buy", "challenge-answer", "challenge-start",
                   "inbox-read", "clan-active", "clan-wall", "clan-leave", "boards-global", "profile-view self"]
        if self.rng.random() < 0.3:
            self.team_names += 1
            choices.append(f"clan-create {self.name.upper()} Team {self.team_names}")
        if other_team:
            choices.append(f"clan-join {other_team}")
        if self.drive.dump.get("clan"):
            choices.append(f"clan-post {self.name} says {self.rng.randrange(10 ** 6)}")
        credential = self.run.credential_of(self.other)
        if credential:
            choices.append(f"profile-view {credential}")
        action = self.rng.choice(choices)
        self.actions[action.split()[0] + (" pro" if action.endswith(" pro") else "")] += 1
        self.do(f"online {action}")
        if action.startswith(("challenge-new", "challenge-buy", "challenge-answer")) and self.rng.random() < 0.7:
            # Mostly the player waits for the opponents and races them.
            self.do("wait-until challenge_state > 199 900")
            action = "challenge-start"
            self.do(f"online {action}")
        if action == "challenge-start":
            self.do("frames 90")
            self.settle_loads()
            if self.drive.state in RACE_STATES:
                self.race()

    def press_button(self):
        buttons = [b for b in self.drive.buttons if b not in AVOIDED_BUTTONS]
        if not buttons:
            self.do(f"tap {self.rng.random():.3f} {self.rng.random():.3f}")
            return
        name = self.rng.choice(buttons)
        self.actions["press"] += 1
        self.do(f"press {name}")

    def gift(self):
        """The service queues a gift for this player, as its operators would."""
        credential = self.run.credential_of(self)
        if credential:
            messages.send_gift(self.run.state, credential, [("cash", 1)], text=f"gift to {self.name}")
            self.gifts_sent += 1

    def step(self):
        self.settle_loads()
        dump = self.drive.look()
        state = self.drive.state
        if state in RACE_STATES:
            self.race()
            return
        if state not in self.roads_tried or self.rng.random() < 0.06:
            self.roads_tried.add(state)
            # Each new screen, and now and then any, must have its road back.
            self.back_road()
            return
        roll = self.rng.random()
        # What the menus ask of the online managers, they ask over the menus' world, not from a race's screens.
        if roll < 0.35 and dump.get("login_state") == 1 and dump.get("scene") == 2:
            self.online_action()
        elif roll < 0.39:
            self.gift()
        elif roll < 0.45:
            self.back_road()
        else:
            self.press_button()
        self.do(f"frames {self.rng.randint(5, 90)}")
        self.settle_loads()
        if self.drive.state in RACE_STATES:
            self.race()

    def first_start(self):
        """A new player's first race and car, whose frames are not counted in the play."""
        self.start()
        for line in FIRST_START.splitlines():
            if line.strip() and not line.startswith("#"):
                self.do(line)
        self.stop()
        self.frames = 0

    def settle(self):
        """A last start that sends what waits: the results, the gifts, the save and the purchases."""
        self.start()
        self.do("wait-state 4 6000")
        self.do("wait-online ready 6000")
        for field in ("results_pending", "purchases_pending", "profile_sync"):
            self.do(f"wait-until {field} == 0 6000")
        self.do("online inbox-read")
        self.do("frames 900")
        self.final = self.drive.look()
        self.stop()

    def play(self, frames, life_frames):
        """Lives of `life_frames` until `frames` are played, then the last start; faults are kept, not raised."""
        try:
            while self.played() < frames:
                self.start()
                while self.drive.frame < life_frames and self.played() < frames:
                    self.step()
                self.back_road()
                self.stop()
            self.settle()
        except Fault as fault:
            self.fault(str(fault))
            if self.drive:
                try:
                    self.drive.process.kill()
                    self.drive.process.wait()
                except OSError:
                    pass
        except Exception as error:  # noqa: BLE001 - the report must name it, with the player
            self.fault(f"the harness failed: {error!r}\n{traceback.format_exc()}")
            if self.drive:
                self.drive.process.kill()


class Run:
    def __init__(self, program, folder, env, state_file, stall_s):
        self.program = program
        self.folder = folder
        self.env = env
        self.state_file = state_file
        self.state = State(str(state_file))
        self.stall_s = stall_s
        self.lock = threading.Lock()

    def query(self, sql, arguments=()):
        with self.lock, sqlite3.connect(f"file:{self.state_file}?mode=ro", uri=True, timeout=30) as db:
            return db.execute(sql, arguments).fetchall()

    def credential_of(self, player):
        """The player's credential at the service, once its account exists."""
        if player is None or not hasattr(player, "account"):
            return None
        rows = self.query("SELECT kind, user FROM credentials WHERE account = ? ORDER BY created LIMIT 1",
                          (player.account,))
        return f"{rows[0][0]}:{rows[0][1]}" if rows else None

    def team_of(self, player):
        if player is None or not hasattr(player, "account"):
            return None
        rows = self.query("SELECT group_id FROM group_members WHERE account = ? LIMIT 1", (player.account,))
        return rows[0][0] if rows else None


def newest_account(state_file, taken):
    with sqlite3.connect(f"file:{state_file}?mode=ro", uri=True, timeout=30) as db:
        rows = db.execute("SELECT account FROM credentials ORDER BY created DESC").fetchall()
    return next((row[0] for row in rows if row[0] not in taken), None)


def slope_mb_per_hour(samples):
    """The least-squares slope of (frame, MB) samples, in MB an hour of game time; None for too few."""
    if len(samples) < 3:
        return None
    hours = [frame * FRAME_MS / 3600000 for frame, _ in samples]
    mbs = [mb for _, mb in samples]
    mean_h, mean_mb = statistics.fmean(hours), statistics.fmean(mbs)
    spread = sum((h - mean_h) ** 2 for h in hours)
    return sum((h - mean_h) * (mb - mean_mb) for h, mb in zip(hours, mbs)) / spread if spread else None


def growth_mb(samples):
    """The least memory of the last quarter of the samples less the least of the second, as rough play counts it."""
    quarter = len(samples) // 4
    if quarter < 1:
        return 0
    values = [mb for _, mb in samples]
    return min(values[-quarter:]) - min(values[quarter:2 * quarter])


def stored_gift_events(documents):
    """The gift events that the game's store still holds to send: each record's type is its field 1."""
    count = 0
    for name in STORE_FILES:
        data = (documents / name).read_bytes() if (documents / name).exists() else b""
        at = 0
        while at + 8 <= len(data):
            size = int.from_bytes(data[at:at + 4], "little")
            payload = data[at + 8:at + 8 + size]
            if size == 0 or len(payload) < size:
                break
            try:
                key, after = varint(payload, 0)
                count += key == 1 << 3 and varint(payload, after)[0] == GIFT_EVENT
            except ValueError:
                pass
            at += 8 + size
    return count


def check_lost(run, players):
    """What the service must hold of what the players did: the sentences of what is lost or doubled."""
    problems = []
    for player in players:
        if not hasattr(player, "account") or not hasattr(player, "final"):
            continue
        races = run.query("SELECT races FROM race_players WHERE account = ?", (player.account,))
        counted = races[0][0] if races else 0
        if counted != player.challenge_races:
            problems.append(f"player {player.name}: {player.challenge_races} challenge races run, the service "
                            f"counted {counted}")
        final = player.final
        # A paid gift stays listed until the service has forgotten it, so the gifts are counted at the service.
        for field in ("results_pending", "purchases_pending"):
            if final.get(field):
                problems.append(f"player {player.name}: {field} is {final.get(field)} after the last start")
    # A gift that has left the service's queue was paid, once: the game reports each with one event.
    queued = sum(player.gifts_sent for player in players)
    waiting = run.query("SELECT COUNT(*) FROM messages WHERE transport = 'secured' AND content LIKE '%gift to %'")[0][0]
    events = len(run.query("SELECT event FROM tracking_events WHERE type = ?", (GIFT_EVENT,)))
    unsent = sum(stored_gift_events(player.home / "Documents") for player in players)
    if queued - waiting != events + unsent:
        problems.append(f"{queued} gifts queued, {waiting} still at the service, {events} paid and reported, "
                        f"{unsent} paid and reported in the game's store")
    # Every tracking event that the game stored arrived, once. A token is the device's own count.
    arrived = collections.defaultdict(collections.Counter)
    for udid, text in run.query("SELECT p.udid, e.event FROM tracking_events e "
                                "JOIN tracking_packages p ON p.id = e.package"):
        token = json.loads(text).get("token", 0)
        if isinstance(token, int) and token:
            arrived[udid][token] += 1
    for udid, tokens in arrived.items():
        twice = sorted(token for token, count in tokens.items() if count > 1)
        if twice:
            problems.append(f"device {udid}: {len(twice)} tracking events arrived more than once ({twice[:10]})")
    for player in players:
        device = max(arrived.values(), key=lambda tokens: len(player.store_tokens & set(tokens)), default=set())
        # What the store still holds waits for a later start; what has left it was sent.
        missing = player.store_tokens - player.waiting_tokens - set(device)
        if missing:
            problems.append(f"player {player.name}: {len(missing)} of the {len(player.store_tokens)} tracking events "
                            f"that the game stored left its store and never arrived")
    return problems


def describe_frames(player):
    sample = sorted(player.frame_sample)
    if not sample:
        return f"player {player.name}: no frames"
    p99 = sample[min(len(sample) - 1, int(len(sample) * 0.99))]
    longest = sorted(player.longest, reverse=True)[:3]
    return (f"player {player.name}: {len(sample)} frames once loaded, median {statistics.median(sample):.1f} ms, "
            f"p99 {p99:.1f} ms, longest " + ", ".join(f"{ms:.0f} ms (life {life}, frame {frame})"
                                                      for ms, life, frame in longest))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("drive")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=5, help="game time that each player plays")
    parser.add_argument("--life-minutes", type=float, default=20, help="game time between two starts of the game")
    parser.add_argument("--faults", default=None, help="the service's SEED:RATE[:KINDS] (SEED:0.1 by default)")
    parser.add_argument("--no-faults", action="store_true", help="the same play against a service without faults")
    parser.add_argument("--keep", default=None, help="a folder that keeps the homes, logs and state")
    arguments = parser.parse_args()
    faults = None if arguments.no_faults else (arguments.faults or f"{arguments.seed}:0.1")
    frames = int(arguments.minutes * 60000 / FRAME_MS)
    life_frames = int(arguments.life_minutes * 60000 / FRAME_MS)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as name:
        folder = Path(arguments.keep or name)
        folder.mkdir(parents=True, exist_ok=True)
        service, settings = start_service(folder, *(("--faults", faults) if faults else ()))
        try:
            run = Run(os.path.abspath(arguments.drive), folder, dict(os.environ, **settings), folder / "state.db",
                      DEFAULT_STALL)
            players = [Player("b", run, arguments.seed), Player("a", run, arguments.seed)]
            players[0].other, players[1].other = players[1], players[0]
            # The first starts one after the other, so that each account is known by its order.
            taken = set()
            for player in players:
                try:
                    player.first_start()
                except Fault as fault:
                    player.fault(str(fault))
                player.account = newest_account(run.state_file, taken)
                taken.add(player.account)
            threads = [threading.Thread(target=player.play, args=(frames, life_frames)) for player in players
                       if not player.faults]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        finally:
            service.terminate()
            service.wait()
        problems = [fault for player in players for fault in player.faults]
        problems += check_lost(run, players)
        with sqlite3.connect(f"file:{run.state_file}?mode=ro", uri=True) as db:
            problems += check_invariants(db)
        print(f"seed {arguments.seed}, faults {faults or 'none'}: {time.monotonic() - started:.0f} s for "
              f"{arguments.minutes:g} minutes of game time each")
        faults_struck = collections.Counter()
        log = Path(settings["SPEEDHALL_SERVICE_LOG"])
        if log.exists():
            for line in log.read_text().splitlines():
                entry = json.loads(line) if line.startswith("{") else {}
                if entry.get("fault"):
                    faults_struck[entry["fault"]] += 1
        print("faults struck: " + (", ".join(f"{k} {v}" for k, v in sorted(faults_struck.items())) or "none"))
        for player in players:
            print(f"player {player.name}: {player.played()} frames in {player.lives} lives, {len(player.states)} "
                  f"states, {player.back_roads} back roads, {player.challenge_races} challenge races, "
                  f"{player.gifts_sent} gifts; actions " + ", ".join(f"{k} {v}" for k, v in
                                                                    sorted(player.actions.items())))
            print(describe_frames(player))
            for life, samples in enumerate(player.memory, 1):
                slope = slope_mb_per_hour(samples)
                grown = growth_mb(samples)
                if slope is not None:
                    print(f"player {player.name}, life {life}: {len(samples)} memory samples, "
                          f"{samples[0][1]:.0f} to {samples[-1][1]:.0f} MB, slope {slope:+.1f} MB/h, "
                          f"growth {grown:+.1f} MB")
                if grown > GROWTH_MB:
                    problems.append(f"player {player.name}, life {life}: resident memory grew by {grown:.0f} MB")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(f"{len(problems)} faults")
    print("no fault found")


if __name__ == "__main__":
    main()
