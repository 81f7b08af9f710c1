"""Random transformations, with what NumPy makes of them."""

from pathlib import Path

import numpy as np


def _about(axis: np.ndarray, angle: float) -> np.ndarray:
    """Rodrigues' formula."""
    cross = np.cross(np.eye(3), axis)
    rotation = np.eye(4)
    rotation[:3, :3] += np.sin(angle) * cross + (1 - np.cos(angle)) * cross @ cross
    return rotation


def write(out: Path) -> None:
    """Each record is the floats of `SReference` in MathTests.cpp; matrices are column-major."""
    random = np.random.default_rng(1)
    records = []
    for index in range(200):
        a, b = (random.uniform(-1, 1, (4, 4)) + 3 * np.eye(4)[random.permutation(4)] for _ in range(2))

        angles = random.uniform(-1, 1, 3) * [3.1, 1.5, 3.1]
        x, y, z = (_about(axis, angle) for axis, angle in zip(np.eye(3), angles))
        rotation = z @ y @ x

        axis = random.normal(size=3)
        axis /= np.linalg.norm(axis)
        turn, fraction = random.uniform(0, 3.1 if index % 2 else 0.2), random.uniform()
        turned, between = (_about(axis, angle) @ rotation for angle in (turn, turn * fraction))

        matrices = [a, b, a @ b, np.linalg.inv(a), rotation, turned, between]
        records.append(np.concatenate([*(matrix.T.ravel() for matrix in matrices), angles, [fraction]]))
    (out / "transformations.bin").write_bytes(np.array(records, "<f4").tobytes())
