"""The dealer's hall as its cameras see it: the camera that a touch brings in stands where the game puts it, whatever
the hall's layout, so the layout must be turned to suit it."""

import math
import unittest

import numpy as np

from Tools.menuscenes import halls


def _yaw(vector) -> float:
    return math.atan2(vector[0], vector[2])


def _apart(a: float, b: float) -> float:
    return abs((a - b + math.pi) % (2 * math.pi) - math.pi)


class DealerHallTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.nodes = {node.id: node for node in halls.dealer().nodes}

    def test_the_touch_camera_sees_the_cars_front_three_quarter_with_the_glass_front_beyond(self) -> None:
        store = self.nodes["Car_Store_node"]
        _, y, _, w = store.rotation
        heading = 2 * math.atan2(y, w)  # cars face +z
        to_camera = _yaw(halls.DEALER_CAMERA_OFFSET)
        self.assertGreater(_apart(heading, to_camera), math.radians(10))
        self.assertLess(_apart(heading, to_camera), math.radians(45))
        # The glass front runs along the hall's back, from x = -16 to 16 at z = -9 in its own axes: the camera's line
        # through the car meets it between its ends.
        left, right = (_yaw(halls.dealer_point((x, 4.0, -9.0)) - np.array(store.position)) for x in (-16.0, 16.0))
        view = _yaw(-halls.DEALER_CAMERA_OFFSET)
        self.assertAlmostEqual(_apart(view, left) + _apart(view, right), _apart(left, right), places=6)

    def test_the_showroom_camera_starts_on_the_touch_cameras_line_and_the_walls_turn_about_the_turntable(self) -> None:
        camera = np.array(self.nodes["showroom_camera_node"].children[0].position)
        target = np.array(self.nodes["dealer_target_node"].position)
        self.assertAlmostEqual(_yaw(camera - target), _yaw(halls.DEALER_CAMERA_OFFSET), places=5)
        walls = self.nodes["dealer_turntable"]
        x, y, z, w = walls.rotation
        turned = np.array(walls.position) + _rotate((x, y, z, w), halls.DEALER_ORIGIN + (1.0, 0.0, 0.0))
        np.testing.assert_allclose(turned, halls.dealer_point((1.0, 0.0, 0.0)), atol=1e-6)


def _rotate(q, v) -> np.ndarray:
    u, w = np.array(q[:3]), q[3]
    v = np.asarray(v, dtype=float)
    return v + 2 * np.cross(u, np.cross(u, v) + w * v)


if __name__ == "__main__":
    unittest.main()
