"""The benchmarks race on the tests' circuit."""

from Tests.Game.Race.fixtures import write

__all__ = ["write"]
