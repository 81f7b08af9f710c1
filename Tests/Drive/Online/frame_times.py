"""Compares the frame times of the start with the log-in road against a reference service with the same start
offline: the game thread must not wait for the network, so no frame may be much longer online.

usage: frame_times.py DRIVE_PROGRAM [RUNS] [--race] [SERVICE_OPTION...]

Each run starts a new player's home and plays 1200 frames; online, the log-in road runs meanwhile. The frame times
(`SPEEDHALL_FRAME_TIMES`) of the runs are printed side by side: median, 99th percentile and the longest frame, and the
longest frame once the game has loaded. With `--race` each run is a new player's first race instead, to its results,
and the offline and the online run of a pair play at the same time, so that both meet the machine's load of the
moment; their median frames are compared too. Further options go to the service (`--latency 1:2`).
"""

import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import start_service  # noqa: E402

SCRIPT = "frames 1200\ndump\n"
# A new player's first race, from the start to its results.
RACE_SCRIPT = "wait-state 32 3000\ntap 0.5 0.5\nwait-state 34 300\nautopilot on\nwait-state 45 20000\ndump\n"
# The first frames load the game, whose times vary by far more than the network could add.
SETTLED = 200


def start(drive, folder, name, environment, text):
    script = folder / f"{name}.drive"
    script.write_text(text)
    environment = dict(environment, SPEEDHALL_HOME=str(folder / name),
                       SPEEDHALL_FRAME_TIMES=str(folder / f"{name}.times"))
    return subprocess.Popen([drive, str(script)], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)


def finish(folder, name, process):
    output, _ = process.communicate()
    if process.returncode != 0:
        raise SystemExit(f"{name}: the drive run failed:\n{output}")
    frames = [float(line) for line in (folder / f"{name}.times").read_text().split()]
    return frames, frames[SETTLED:]


def run(drive, folder, name, environment, text=SCRIPT):
    return finish(folder, name, start(drive, folder, name, environment, text))


def describe(name, frames, window):
    ordered = sorted(frames)
    p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
    print(f"{name:8} frames {len(frames):5}  median {statistics.median(frames):7.2f} ms  p99 {p99:7.2f} ms  "
          f"longest {max(frames):8.2f} ms  longest once loaded {max(window):7.2f} ms at frame "
          f"{SETTLED + window.index(max(window))}")
    return max(window)


def race_pair(drive, folder, index, offline_environment, online_environment):
    """The first race offline and online at the same time; the online median minus the offline one."""
    offline = start(drive, folder, f"offline{index}", offline_environment, RACE_SCRIPT)
    online = start(drive, folder, f"online{index}", online_environment, RACE_SCRIPT)
    medians = []
    for name, process in ((f"offline{index}", offline), (f"online{index}", online)):
        frames, window = finish(folder, name, process)
        describe(name, frames, window)
        medians.append(statistics.median(window))
    return medians[1] - medians[0]


def main():
    arguments = sys.argv[1:]
    race = "--race" in arguments
    arguments = [argument for argument in arguments if argument != "--race"]
    drive = arguments[0]
    runs = int(arguments[1]) if len(arguments) > 1 and arguments[1].isdigit() else 2
    options = arguments[2:] if len(arguments) > 1 and arguments[1].isdigit() else arguments[1:]
    offline_environment = {k: v for k, v in os.environ.items() if k not in ("SPEEDHALL_SERVER", "SPEEDHALL_CA_FILE")}
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder, *options)
        try:
            online_environment = dict(offline_environment, **settings)
            differences = []
            for index in range(runs):
                if race:
                    differences.append(race_pair(drive, folder, index, offline_environment, online_environment))
                    continue
                offline = describe(f"offline{index}", *run(drive, folder, f"offline{index}", offline_environment))
                online = describe(f"online{index}", *run(drive, folder, f"online{index}", online_environment))
                differences.append(online - offline)
        finally:
            service.terminate()
            service.wait()
    measure = "median frame once loaded" if race else "longest frame once loaded"
    print(f"{measure}, online minus offline: " + ", ".join(f"{d:+.2f} ms" for d in differences))
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")


if __name__ == "__main__":
    main()
