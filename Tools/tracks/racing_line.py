"""The four navigation lines: a racing line for each direction, and a lane on either side to overtake on."""

import math

import numpy as np

from Tools.formats.nav_lines import Segment
from Tools.tracks import loops
from Tools.tracks.centre_line import LEFT, RIGHT, CentreLine

_EDGE_MARGIN = 2.7  # m from the middle of a car to the road's edge.
_LANE_SHARE = 0.3  # Of the road's usable width, within which a lane may move.
_LANE_INSET = 0.8  # m; a driver on a lane is passing someone, and needs room to be wrong in.
_CORNER_CUT = 40.0  # m²; a driver steers for a point ahead, and so passes this times the curvature inside the line.
_LARGEST_CUT = 2.0
_LEAD = 4.0  # m by which a racing line moves over early, since a fast car trails the line that it follows.
_SOLVER_SPACING = 8.0
_LONGEST_SEGMENT = 60.0
_SHARPEST_SEGMENT = math.radians(20)


def offsets(line: CentreLine) -> list[np.ndarray]:
    """For each of the four lines, in the file's order, how far left of each sample it runs."""
    low, high = -_usable_width(line, RIGHT), _usable_width(line, LEFT)
    lane = _LANE_INSET + _LANE_SHARE * (high - low - 2 * _LANE_INSET)
    ideal = _straightest(line, low, high)
    lead = round(_LEAD / line.spacing)
    left_lane = _straightest(line, high - lane, high - _LANE_INSET)
    right_lane = _straightest(line, low + _LANE_INSET, low + lane)
    return [np.roll(ideal, -lead), left_lane, right_lane, np.roll(ideal, lead)]


def segments(points: np.ndarray) -> list[Segment]:
    """Bezier curves through a closed line. The game gives each one corner speed, so they are shorter in corners."""
    lengths, tangents = loops.chords(points), loops.tangents(points)
    cost = lengths * (1 / _LONGEST_SEGMENT + np.abs(loops.curvature(points)) / _SHARPEST_SEGMENT)
    knots = loops.divide(cost)
    curves = []
    for start, end, length in zip(knots, np.roll(knots, -1), np.add.reduceat(lengths, knots)):
        handles = points[start] + tangents[start] * length / 3, points[end] - tangents[end] * length / 3
        curves.append(tuple(tuple(point.round(4).tolist()) for point in (points[start], *handles, points[end])))
    return curves


def _usable_width(line: CentreLine, side: int) -> np.ndarray:
    cut = np.clip(_CORNER_CUT * side * line.curvature, 0, _LARGEST_CUT)
    return line.road_edge - _EDGE_MARGIN - cut


def _straightest(line: CentreLine, low: np.ndarray, high: np.ndarray) -> np.ndarray:
    """The offsets within the bounds whose line bends least: the smallest integral of the curvature squared."""
    count = round(line.length / _SOLVER_SPACING)
    coarse = np.arange(count) * line.length / count

    def thin(values: np.ndarray) -> np.ndarray:
        return np.interp(coarse, line.distance, values, period=line.length)

    # To first order the line's curvature is k + offset'' + k² offset. Half of the last term is given back, because the
    # inside of a corner is also the shorter way. All is scaled by the step squared.
    step, curvature, identity = line.length / count, thin(line.curvature), np.eye(count)
    bending = np.roll(identity, 1, axis=1) + np.roll(identity, -1, axis=1) + np.diag((step * curvature) ** 2 / 2 - 2)
    hessian, gradient = bending @ bending, bending @ (step**2 * curvature)

    best = _minimise_within(hessian, gradient, thin(low), thin(high))
    fine = np.interp(line.distance, coarse, best, period=line.length)
    return loops.smooth(fine, 0.6 * _SOLVER_SPACING / line.spacing)


def _minimise_within(hessian: np.ndarray, gradient: np.ndarray, low: np.ndarray, high: np.ndarray) -> np.ndarray:
    """The minimum of x·Hx/2 + g·x in a box, by a primal-dual interior-point method."""
    x = (low + high) / 2
    push_up, push_down = np.full_like(x, 0.1), np.full_like(x, 0.1)
    for _ in range(40):
        above, below = x - low, high - x
        gap = np.mean(push_up * above + push_down * below) / 2
        if gap < 1e-6:
            break
        barrier = 0.1 * gap
        stiffness = hessian + np.diag(push_up / above + push_down / below)
        step = np.linalg.solve(stiffness, barrier / above - barrier / below - hessian @ x - gradient)
        up_step = (barrier - push_up * step) / above - push_up
        down_step = (barrier + push_down * step) / below - push_down
        shrinking = np.max([-step / above, step / below, -up_step / push_up, -down_step / push_down])
        share = 0.95 / max(shrinking, 0.95)
        x, push_up, push_down = x + share * step, push_up + share * up_step, push_down + share * down_step
    return x
