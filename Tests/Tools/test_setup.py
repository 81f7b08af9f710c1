import os
import subprocess
import tempfile
import unittest
from pathlib import Path

SETUP = Path(__file__).resolve().parents[2] / "scripts" / "setup.sh"

# Stand-ins for the system's programs, each failing the way a broken machine would.
FAILING = {
    "dpkg-query": "exit 1",  # nothing is installed
    "apt-get": "exit 100",
    "sudo": 'exec "$@"',
    "cmake": "exit 1",
}


class SetupTest(unittest.TestCase):
    """./run and ./test must say what went wrong and stop, rather than carry on half-installed."""

    def run_setup(self, step: str) -> subprocess.CompletedProcess:
        folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        bin_folder = folder / "bin"
        bin_folder.mkdir()
        for name, body in FAILING.items():
            program = bin_folder / name
            program.write_text(f"#!/bin/sh\n{body}\n")
            program.chmod(0o755)
        (folder / "packages.txt").write_text("# wanted\nlibfoo-dev\nlibbar1  # the runtime\n")
        (folder / "build").mkdir()
        (folder / "build" / "build.ninja").write_text("")
        return subprocess.run(
            ["/bin/bash", "-c", f'source "{SETUP}"; {step}; echo carried on'],
            cwd=folder,
            env={**os.environ, "PATH": f"{bin_folder}:{os.environ['PATH']}"},
            capture_output=True,
            text=True,
        )

    def test_a_failed_step_names_what_is_missing_and_exits_non_zero(self):
        for step, message in [
            ("install_packages", "speedhall: could not install these packages: libfoo-dev libbar1"),
            ("build default build", "speedhall: the build failed; see above"),
        ]:
            with self.subTest(step=step):
                result = self.run_setup(step)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn("carried on", result.stdout)


if __name__ == "__main__":
    unittest.main()
