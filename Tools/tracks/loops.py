"""Calculus on closed curves that are given as evenly spaced samples, one to a row."""

import numpy as np


def smooth(values: np.ndarray, sigma: float) -> np.ndarray:
    """A Gaussian blur round the loop; `sigma` is in samples."""
    count = len(values)
    gain = np.exp(-2 * (np.pi * sigma * np.fft.rfftfreq(count)) ** 2)
    return np.fft.irfft(np.fft.rfft(values.T) * gain, count).T


def spread(values: np.ndarray, reach: int) -> np.ndarray:
    """The largest value within `reach` samples of each."""
    return np.max([np.roll(values, shift) for shift in range(-reach, reach + 1)], axis=0)


def unit(vectors: np.ndarray) -> np.ndarray:
    return vectors / np.linalg.norm(vectors, axis=-1, keepdims=True)


def tangents(points: np.ndarray) -> np.ndarray:
    return unit(np.roll(points, -1, axis=0) - np.roll(points, 1, axis=0))


def chords(points: np.ndarray) -> np.ndarray:
    """The distance from each point to the next."""
    return np.linalg.norm(np.roll(points, -1, axis=0) - points, axis=1)


def curvature(points: np.ndarray) -> np.ndarray:
    """Of 3D points seen from above, in 1/m; positive in a left turn."""
    legs = (np.roll(points, -1, axis=0) - points)[:, [0, 2]]
    headings = np.arctan2(legs[:, 0], legs[:, 1])
    turns = (headings - np.roll(headings, 1) + np.pi) % (2 * np.pi) - np.pi
    lengths = np.linalg.norm(legs, axis=1)
    return 2 * turns / (lengths + np.roll(lengths, 1))


def divide(cost: np.ndarray) -> np.ndarray:
    """Sample indices, from 0, that cut the loop into pieces whose samples cost at most about 1 together."""
    total = np.cumsum(cost) - cost
    pieces = int(np.ceil(cost.sum()))
    marks = np.arange(pieces) * cost.sum() / pieces
    return np.unique(np.rint(np.interp(marks, total, np.arange(len(cost)))).astype(int))
