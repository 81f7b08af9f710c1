"""Starts the game program itself in a fresh home, waits until it has started, and closes it as the window system
does: the program must save the player's progress and end with status 0.

SDL turns SIGTERM into the same quit request as the window's close button, so the signal stands for the click.

usage: close_window.py GAME-PROGRAM
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

START_LIMIT_S = 300
EXIT_LIMIT_S = 120


def saves(home: Path) -> list[Path]:
    return sorted((home / "Documents").glob("*.sav"))


def main() -> int:
    program = sys.argv[1]
    home = Path(tempfile.mkdtemp())
    try:
        env = dict(os.environ, SPEEDHALL_HOME=str(home), SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The start-up writes the new player's profile once; after it the game waits for the player.
        deadline = time.monotonic() + START_LIMIT_S
        while not saves(home):
            if game.poll() is not None or time.monotonic() > deadline:
                game.kill()
                print(f"the game ended or did not start within {START_LIMIT_S} s (status {game.poll()})")
                return 1
            time.sleep(0.2)
        time.sleep(2)
        for save in saves(home):
            save.unlink()

        game.send_signal(signal.SIGTERM)
        try:
            status = game.wait(EXIT_LIMIT_S)
        except subprocess.TimeoutExpired:
            game.kill()
            print(f"the game did not end within {EXIT_LIMIT_S} s of being closed")
            return 1
        if status != 0:
            print(f"closing the window ended the game with status {status}")
            return 1
        if not saves(home):
            print("closing the window did not save the progress")
            return 1
        return 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
