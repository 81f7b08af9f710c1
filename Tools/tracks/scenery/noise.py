"""Random fields that tile."""

import numpy as np


def fractal(rng: np.random.Generator, shape: tuple[int, int], roughness: float = 1.0, lowest: float = 1.0) -> np.ndarray:
    """Mean 0 and deviation 1. Waves weaken as their frequency to the power `roughness`, from `lowest` cycles a tile."""
    frequency = max(shape) * np.hypot(np.fft.fftfreq(shape[0])[:, None], np.fft.rfftfreq(shape[1]))
    gain = (frequency >= lowest) / np.maximum(frequency, 1) ** roughness
    values = np.fft.irfft2(np.fft.rfft2(rng.standard_normal(shape)) * gain, shape)
    return (values / values.std()).astype(np.float32)


def sample(values: np.ndarray, row: np.ndarray, column: np.ndarray) -> np.ndarray:
    """Bilinear, wrapping round."""
    top, left = np.floor(row).astype(int), np.floor(column).astype(int)
    down, right = row - top, column - left

    def line(index: np.ndarray) -> np.ndarray:
        index = index % values.shape[0]
        return values[index, left % values.shape[1]] * (1 - right) + values[index, (left + 1) % values.shape[1]] * right

    return line(top) * (1 - down) + line(top + 1) * down


def smoothstep(low: float, high: float, values: np.ndarray) -> np.ndarray:
    share = np.clip((values - low) / (high - low), 0, 1)
    return share * share * (3 - 2 * share)


def blend(first: np.ndarray, second: np.ndarray, share: np.ndarray) -> np.ndarray:
    """Of colours, with one share for each."""
    return np.asarray(first) + (np.asarray(second) - first) * share[..., None]
