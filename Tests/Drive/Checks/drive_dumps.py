"""Runs a drive script and hands back the dumps that it printed, for the checks that read them."""

import json
import subprocess


def run_dumps(program: str, script: str) -> list[dict] | None:
    """The script's dumps in order; None, after printing the run's output, when the run failed."""
    run = subprocess.run([program, script], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print(run.stdout, run.stderr, sep="\n")
        return None
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
