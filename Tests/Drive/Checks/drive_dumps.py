"""Runs a drive script and hands back the dumps that it printed, for the checks that read them."""

import json
import subprocess

# The game states that the checks look for, by the ids that the dumps give.
RACE_RESTART_STATE = 33
RACING_STATE = 34
PAUSE_STATE = 38
RESULTS_STATE = 45


def run_dumps(program: str, script: str, count: int | None = None) -> list[dict] | None:
    """The script's dumps in order; None, after saying why, when the run failed or printed other than `count` dumps."""
    run = subprocess.run([program, script], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print(run.stdout, run.stderr, sep="\n")
        return None
    dumps = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    if count is not None and len(dumps) != count:
        print(f"expected {count} dumps, got {len(dumps)}")
        return None
    return dumps
