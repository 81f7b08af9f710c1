"""A random hierarchy with NumPy's world matrices, and a height map."""

from pathlib import Path

import numpy as np
from PIL import Image


def _local_matrix(position: np.ndarray, axis: np.ndarray, angle: float, scale: np.ndarray) -> np.ndarray:
    cross = np.cross(np.eye(3), axis)
    matrix = np.eye(4)
    matrix[:3, :3] = (np.eye(3) + np.sin(angle) * cross + (1 - np.cos(angle)) * cross @ cross) * scale
    matrix[:3, 3] = position
    return matrix


def _hierarchy() -> bytes:
    """Each record is the floats of `SReferenceNode` in NodeTests.cpp. Many parts are neutral, to reach the shortcuts."""
    random = np.random.default_rng(5)
    worlds = [np.eye(4)]
    records = []
    for index in range(300):
        parent = random.integers(index + 1)
        moves, turns, scales = random.random(3) < 0.5
        position = random.uniform(-5, 5, 3) * moves
        axis = random.normal(size=3)
        axis /= np.linalg.norm(axis)
        angle = random.uniform(-3, 3) * turns
        scale = random.uniform(0.5, 1.5, 3) if scales else np.ones(3)
        worlds.append(worlds[parent] @ _local_matrix(position, axis, angle, scale))
        rotation = [*axis * np.sin(angle / 2), np.cos(angle / 2)]
        records.append([parent, *position, *rotation, *scale, *worlds[-1].T.flatten()])
    return np.array(records, "<f4").tobytes()


def write(out: Path) -> None:
    (out / "hierarchy.bin").write_bytes(_hierarchy())
    ramp = np.tile(np.arange(65, dtype=np.uint8), (65, 1))
    Image.fromarray(ramp).convert("RGB").save(out / "ramp.png")
