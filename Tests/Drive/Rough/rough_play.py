#!/usr/bin/env python3
"""Plays the game roughly: seeded random taps, keys and focus changes, with restarts on one home.

    rough_play.py DRIVE [--prepare SCRIPT] [--seed N] [--frames N] [--run-frames N] [--stuck-frames N] [--growth-mb N]

Each run of the drive program gets a script of random input for about --run-frames frames; the next run starts the
game again on the same home, so the profile that the last one saved is loaded. --prepare runs a script first on that
home, such as a new player's first race, which random input seldom finishes. The check fails on a run that does not
end with 0 (a crash, or a signal), on a game state that does not change for --stuck-frames frames of input (a screen
that cannot be left), and on a run whose resident memory in one scene, the menus' or a race's, after the first quarter
of the run's samples of it, grows by more than --growth-mb.
Random taps seldom find a small button, so a screen held too long is played again from the run's start up to that
frame and then given the back key: a screen that it leaves, or on which it closes something, is only reported.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

# The game's keys, by SDL's names.
KEYS = ["Left", "Right", "Up", "Down", "Escape", "R", "C", "B", "A", "Z", "Space"]
DUMP_EVERY = 100  # frames between two samples of the state and the memory
BACK_PRESSES = 3  # presses of the back key that try to leave a screen held too long


def random_script(rng, frames, dump_every=DUMP_EVERY):
    """A script of about `frames` frames of random input, with a dump every `dump_every` frames."""
    lines = []
    since_dump = 0

    def run(count):
        nonlocal since_dump
        while count > 0:
            step = min(count, dump_every - since_dump)
            lines.append(f"frames {step}")
            count -= step
            since_dump += step
            if since_dump == dump_every:
                lines.append("dump")
                since_dump = 0

    total = 0
    while total < frames:
        roll = rng.random()
        if roll < 0.45:
            lines.append(f"tap {rng.random():.3f} {rng.random():.3f}")
            held = rng.randint(1, 40)
        elif roll < 0.9:
            key = rng.choice(KEYS)
            # The throttle is held long enough to get somewhere.
            held = rng.randint(30, 600) if key == "Up" else rng.randint(1, 30)
            lines.append(f"key-down {key}")
            run(held)
            lines.append(f"key-up {key}")
            total += held
            held = rng.randint(0, 20)
        else:
            lines.append("focus lost")
            held = rng.randint(1, 120)
            run(held)
            lines.append("focus gained")
            total += held
            held = rng.randint(1, 20)
        run(held)
        total += held
    return "\n".join(lines) + "\n"


def back_key_probe(script, frame):
    """The part of a random script up to the dump of game frame `frame`, its keys released and the focus given back,
    then a dump, then the back key pressed BACK_PRESSES times with a dump after each."""
    lines = []
    held = set()
    focused = True
    dumps = 0
    for line in script.splitlines():
        lines.append(line)
        words = line.split()
        if words[0] == "key-down":
            held.add(words[1])
        elif words[0] == "key-up":
            held.discard(words[1])
        elif words[0] == "focus":
            focused = words[1] == "gained"
        elif words[0] == "dump":
            dumps += 1
            if dumps * DUMP_EVERY == frame:
                break
    lines += [f"key-up {key}" for key in sorted(held)]
    lines += [] if focused else ["focus gained"]
    lines += ["frames 30", "dump"]
    lines += ["key-down Escape", "frames 2", "key-up Escape", "frames 30", "dump"] * BACK_PRESSES
    return "\n".join(lines) + "\n"


def screen_of(dump):
    """What tells one screen from another in a dump: the state, the pop-ups and the share of the commonest colour."""
    return dump.get("state"), dump.get("popups"), round(dump.get("screen_plain", 0), 2)


def left_by_back_key(drive, home, script, state, frame):
    """Plays `script` again from a copy of `home` up to `frame`, where `state` was held too long, and presses the back
    key there. Answers a sentence for the report, and whether the screen stays as it was."""
    with tempfile.TemporaryDirectory() as folder:
        probe_home = os.path.join(folder, "home")
        if os.path.isdir(home):
            shutil.copytree(home, probe_home)
        probe_path = os.path.join(folder, "probe.drive")
        with open(probe_path, "w") as probe:
            probe.write(back_key_probe(script, frame))
        env = dict(os.environ, SPEEDHALL_HOME=probe_home)
        output = subprocess.run([drive, probe_path], capture_output=True, text=True, env=env).stdout
    dumps = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
    probed = dumps[-BACK_PRESSES - 1 :]
    if len(probed) <= BACK_PRESSES or probed[0].get("state") != state:
        return "played again, it did not come back to that screen", True
    screens = [screen_of(dump) for dump in probed]
    if all(screen == screens[0] for screen in screens):
        return f"the back key leaves it as it is ({screens[0]})", True
    return f"the back key changes it from {screens[0]} to {screens[-1]}", False


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Watch:
    """What one run showed: its states, its memory and a screen held too long."""

    def __init__(self, stuck_frames):
        self.stuck_frames = stuck_frames
        self.state = None
        self.frames_in_state = 0
        self.stuck = None  # (state, frame)
        self.samples = []  # resident kB at each dump
        self.scenes = []  # the dump's scene at each sample: a race holds more than the menus
        self.states = set()

    def line(self, text, pid, frame):
        """Answers the resident kB sampled at a dump, else None."""
        if text.startswith("state "):
            self.state = int(text.split()[1])
            self.states.add(self.state)
            self.frames_in_state = 0
        elif text.startswith("{"):
            self.frames_in_state += DUMP_EVERY
            if self.frames_in_state >= self.stuck_frames and self.stuck is None:
                self.stuck = (self.state, frame)
            kb = resident_kb(pid)
            if kb is not None:
                self.samples.append(kb)
                self.scenes.append(json.loads(text).get("scene"))
            return kb
        return None

    def growth_kb(self):
        """For each scene, the least memory of the last quarter of its samples less the least of the second, so that
        transient peaks do not count and a race is not held against the menus; the most of these."""
        growth = 0
        for scene in set(self.scenes):
            samples = [kb for kb, seen in zip(self.samples, self.scenes) if seen == scene]
            quarter = len(samples) // 4
            if quarter >= 2:
                growth = max(growth, min(samples[-quarter:]) - min(samples[quarter : 2 * quarter]))
        return growth


def report(failures, summary):
    """Prints the failures and the summary; answers the exit status."""
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{summary}, {len(failures)} failures")
    return 1 if failures else 0


def play(drive, home, script_path, watch, log):
    env = dict(os.environ, SPEEDHALL_HOME=home)
    process = subprocess.Popen([drive, script_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    frame = 0
    for text in process.stdout:
        if text.startswith("{"):
            frame += DUMP_EVERY
        kb = watch.line(text.strip(), process.pid, frame)
        log.write(text)
        if kb is not None:
            log.write(f"# resident {kb} kB\n")
    errors = process.stderr.read()
    log.write(errors)
    return process.wait(), errors.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=3000, help="game frames in all; an hour of 33 ms frames is 109091")
    parser.add_argument("--run-frames", type=int, default=1500, help="frames of a run before the game starts again")
    parser.add_argument("--stuck-frames", type=int, default=6000)
    parser.add_argument("--growth-mb", type=float, default=64)
    parser.add_argument("--prepare", help="a script that runs first on the home")
    parser.add_argument("--log", help="keeps every run's output in this file, and beside it each failing run's script "
                        "and the home that it started with")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    failures = []
    reported = 0
    played = 0
    with tempfile.TemporaryDirectory() as home, open(args.log or os.devnull, "w") as log:
        script_path = os.path.join(home, "rough.drive")
        run = 0
        if args.prepare:
            status, errors = play(args.drive, os.path.join(home, "home"), args.prepare, Watch(args.stuck_frames), log)
            if status != 0:
                print(f"{args.prepare} failed with {status}: {errors[-400:]}", file=sys.stderr)
                return 1
        while played < args.frames:
            run += 1
            frames = min(args.run_frames, args.frames - played)
            with open(script_path, "w") as script:
                script.write(random_script(rng, frames))
            watch = Watch(args.stuck_frames)
            log.write(f"# run {run}, seed {args.seed}, from frame {played}\n")
            game_home = os.path.join(home, "home")
            # The home as the run found it, so that a failure can be played again.
            shutil.rmtree(os.path.join(home, "before"), ignore_errors=True)
            if os.path.isdir(game_home):
                shutil.copytree(game_home, os.path.join(home, "before"))
            status, errors = play(args.drive, game_home, script_path, watch, log)
            where = f"seed {args.seed}, run {run} (game frame {played})"
            peak = max(watch.samples, default=0) // 1024
            print(f"run {run}: {frames} frames, status {status}, states {sorted(watch.states)}, "
                  f"peak {peak} MB, growth {watch.growth_kb() // 1024} MB", flush=True)
            if status != 0:
                failures.append(f"{where}: ended with {status}: {errors[-400:]}")
            if watch.stuck:
                state, frame = watch.stuck
                with open(script_path) as script:
                    found, stuck = left_by_back_key(args.drive, os.path.join(home, "before"), script.read(), state, frame)
                held = f"{where}: state {state} held {args.stuck_frames} frames, up to frame {frame}; {found}"
                if stuck:
                    failures.append(held)
                else:
                    print(held, flush=True)
            if watch.growth_kb() > args.growth_mb * 1024:
                failures.append(f"{where}: memory grew by {watch.growth_kb() // 1024} MB")
            played += frames
            for failure in failures[reported:]:
                print(failure, flush=True)
            if len(failures) > reported and args.log:
                # Beside the log: the failing run's script and the home it started with.
                shutil.copy(script_path, f"{args.log}.run{run}.drive")
                if os.path.isdir(os.path.join(home, "before")):
                    shutil.copytree(os.path.join(home, "before"), f"{args.log}.run{run}.home", dirs_exist_ok=True)
            reported = len(failures)

    return report(failures, f"{played} frames in {run} runs")


if __name__ == "__main__":
    sys.exit(main())
