"""Outlines of cut-out cards: a polygon of few corners inside a card, outside which its shader drops every texel.

A card drawn as its outline instead of its rectangle shades fewer pixels and leaves the same picture, as long as the
texels sampled outside the outline are all below the cut-out threshold. The GPU filters between the four texels round a
point, and between two neighbouring mip levels: where each of the two levels filters to less than the threshold, so
does their blend. The outline holds, for each level that is matched exactly, the points where it filters to the
threshold or over.
"""

import numpy as np

CUT_OUT_ALPHA = 0.45  # Scenery.frag's CUT_OUT drops the texels whose alpha is below it.
# Levels 0 to 4 are matched exactly: only a card that is drawn at over 32 texels a pixel (8 pixels wide for a tree)
# may lose a texel of its fringe, where a coarser level blurs the leaves out into the clear.
EXACT_LEVELS = 5
_FILTER_ROUNDING = 1  # of 255: the filter's fixed-point weights may round a sum up by this much.
_STEPS = 8  # Points sampled a texel each way, from the third level on.

Box = tuple[float, float, float, float]
"""Left, top, right and bottom, in texels of the largest level; top is the smaller row."""


def outline(alpha_levels: list[np.ndarray], box: Box, most_corners: int = 4) -> np.ndarray:
    """Corners (x from the box's left, y from its bottom, as fractions of its size), anticlockwise.

    `alpha_levels` are the mip levels' alpha channels, uint8 and largest first; the picture repeats both ways.
    """
    left, top, right, bottom = box
    points = np.concatenate([_shown(alpha, 2**level, box) for level, alpha in enumerate(alpha_levels[:EXACT_LEVELS])])
    if not len(points):
        raise ValueError("the card shows no texel")
    corners = _fewer_corners(_hull(points), most_corners, np.array([left, top]), np.array([right, bottom]))
    fractions = np.column_stack([(corners[:, 0] - left) / (right - left), (bottom - corners[:, 1]) / (bottom - top)])
    return np.clip(fractions, 0, 1)[::-1]


def fan(corners: int) -> list[tuple[int, int, int, int]]:
    """A convex polygon's corners as quads that share its first corner; an odd triangle is a quad with a double corner."""
    quads = []
    for first in range(1, corners - 1, 2):
        quads.append((0, first, first + 1, min(first + 2, corners - 1)))
    return quads


def _shown(alpha: np.ndarray, scale: int, box: Box) -> np.ndarray:
    """Corners of the cells of a fine grid, clipped to the box, where one level filters to the threshold or over.

    The level is `scale` times smaller than the largest and is sampled as the GPU filters it, between the four texels
    round each point, at `_STEPS` points a texel each way (at least half a texel of the largest level apart). Of each
    row only the outermost such cells matter to a convex outline.
    """
    left, top, right, bottom = box
    steps = max(_STEPS * min(scale, 4) // 4, 2)
    xs = np.arange(np.floor(left / scale * steps), np.ceil(right / scale * steps) + 1) / steps
    ys = np.arange(np.floor(top / scale * steps), np.ceil(bottom / scale * steps) + 1) / steps
    height, width = alpha.shape
    values = alpha.astype(np.float32)

    def between(positions: np.ndarray, size: int) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
        first = np.floor(positions - 0.5).astype(int)
        return first % size, (first + 1) % size, (positions - 0.5 - first).astype(np.float32)

    x0, x1, wx = between(xs, width)
    y0, y1, wy = between(ys, height)
    across = [values[rows][:, x0] * (1 - wx) + values[rows][:, x1] * wx for rows in (y0, y1)]
    filtered = across[0] * (1 - wy)[:, None] + across[1] * wy[:, None]
    shown = filtered >= 255 * CUT_OUT_ALPHA - _FILTER_ROUNDING

    cell = 0.5 / steps  # half a cell, in the level's texels
    points = []
    for y, row in zip(ys, shown):
        if not row.any():
            continue
        x_low, x_high = xs[np.argmax(row)], xs[len(row) - 1 - np.argmax(row[::-1])]
        x_low, x_high = max((x_low - cell) * scale, left), min((x_high + cell) * scale, right)
        y_low, y_high = max((y - cell) * scale, top), min((y + cell) * scale, bottom)
        if x_low < x_high and y_low < y_high:
            points += [(x_low, y_low), (x_high, y_low), (x_high, y_high), (x_low, y_high)]
    return np.array(points, float).reshape(-1, 2)


def _hull(points: np.ndarray) -> np.ndarray:
    """The convex hull, anticlockwise in a frame whose y points up (clockwise as rows run down)."""
    ordered = sorted(set(map(tuple, points)))

    def half(sequence: list) -> list:
        chain: list = []
        for point in sequence:
            while len(chain) >= 2 and _cross(chain[-2], chain[-1], point) <= 0:
                chain.pop()
            chain.append(point)
        return chain[:-1]

    return np.array(half(ordered) + half(ordered[::-1]))


def _cross(o: tuple, a: tuple, b: tuple) -> float:
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _area(polygon: np.ndarray) -> float:
    x, y = polygon[:, 0], polygon[:, 1]
    return 0.5 * abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))


def _fewer_corners(polygon: np.ndarray, most: int, low: np.ndarray, high: np.ndarray) -> np.ndarray:
    """Drops edges, each time the one whose neighbours, extended to meet inside the box, add the least area."""
    corners = [np.asarray(corner) for corner in polygon]
    while len(corners) > most:
        count, best = len(corners), None
        for i in range(count):
            before, start, end, after = (corners[(i + k) % count] for k in (-1, 0, 1, 2))
            meeting = _extended_meeting(before, start, after, end)
            if meeting is None or (meeting < low - 1e-9).any() or (meeting > high + 1e-9).any():
                continue
            added = _area(np.array([start, meeting, end]))
            if best is None or added < best[0]:
                best = (added, i, meeting)
        if best is None:
            break
        _, i, meeting = best
        corners[i] = meeting
        del corners[(i + 1) % count]
    return np.array(corners)


def _extended_meeting(a0: np.ndarray, a1: np.ndarray, b0: np.ndarray, b1: np.ndarray) -> np.ndarray | None:
    """Where the ray from a0 through a1 meets the ray from b0 through b1, both beyond their second points."""
    da, db = a1 - a0, b1 - b0
    denominator = da[0] * db[1] - da[1] * db[0]
    if abs(denominator) < 1e-12:
        return None
    offset = b0 - a0
    t = (offset[0] * db[1] - offset[1] * db[0]) / denominator
    u = (offset[0] * da[1] - offset[1] * da[0]) / denominator
    return a0 + t * da if t >= 1 and u >= 1 else None
