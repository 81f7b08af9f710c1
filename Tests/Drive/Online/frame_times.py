"""Compares the frame times of the start with the log-in road against a reference service with the same start
offline: the game thread must not wait for the network, so no frame may be much longer online.

usage: frame_times.py DRIVE_PROGRAM [RUNS]

Each run starts a new player's home and plays 1200 frames; online, the log-in road runs meanwhile. The frame times
(`SPEEDHALL_FRAME_TIMES`) of the runs are printed side by side: median, 99th percentile and the longest frame, and the
longest frame once the game has loaded.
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
# The first frames load the game, whose times vary by far more than the network could add.
SETTLED = 200


def run(drive, folder, name, environment):
    times = folder / f"{name}.times"
    script = folder / "start.drive"
    script.write_text(SCRIPT)
    environment = dict(environment, SPEEDHALL_HOME=str(folder / name), SPEEDHALL_FRAME_TIMES=str(times))
    result = subprocess.run([drive, str(script)], env=environment, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{name}: the drive run failed:\n{result.stdout}{result.stderr}")
    frames = [float(line) for line in times.read_text().split()]
    return frames, frames[SETTLED:]


def describe(name, frames, window):
    ordered = sorted(frames)
    p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
    print(f"{name:8} frames {len(frames):5}  median {statistics.median(frames):7.2f} ms  p99 {p99:7.2f} ms  "
          f"longest {max(frames):8.2f} ms  longest once loaded {max(window):7.2f} ms at frame "
          f"{SETTLED + window.index(max(window))}")
    return max(window)


def main():
    drive = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    offline_environment = {k: v for k, v in os.environ.items() if k not in ("SPEEDHALL_SERVER", "SPEEDHALL_CA_FILE")}
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder)
        try:
            online_environment = dict(offline_environment, **settings)
            worst = []
            for index in range(runs):
                offline = describe(f"offline{index}", *run(drive, folder, f"offline{index}", offline_environment))
                online = describe(f"online{index}", *run(drive, folder, f"online{index}", online_environment))
                worst.append(online - offline)
        finally:
            service.terminate()
            service.wait()
    print("longest frame once loaded, online minus offline: " + ", ".join(f"{d:+.2f} ms" for d in worst))
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")


if __name__ == "__main__":
    main()
