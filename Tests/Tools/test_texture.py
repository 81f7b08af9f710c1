"""Tests of the texture writer's mip levels; the engine's tests load its files."""

import unittest

import numpy as np
from PIL import Image

from Tools.formats import texture

HEADER_SIZE = 52


class MipLevels(unittest.TestCase):
    def test_colour_keeps_its_brightness_and_data_its_mean(self) -> None:
        stripes = np.array([[0, 255]], np.uint8)
        self.assertEqual(texture.encode(stripes)[-1], round(255 * 0.5 ** (1 / 2.2)))
        self.assertEqual(texture.encode(stripes, colour=False)[-1], 128)

    def test_transparent_pixels_do_not_tint_a_cut_out(self) -> None:
        picture = Image.fromarray(np.array([[[255, 0, 0, 255], [0, 255, 0, 0]]], np.uint8))
        np.testing.assert_allclose(list(texture.encode(picture)[-4:]), [255, 0, 0, 128], atol=4)

    def test_odd_sides_lose_no_pixel(self) -> None:
        pixels = np.zeros((3, 5))
        pixels[2, 4] = 1
        data = texture.encode(pixels, colour=False)
        self.assertEqual(len(data), HEADER_SIZE + 15 + 2 + 1)
        self.assertEqual(data[-1], 255 // 15)

    def test_refuses_what_is_no_texture(self) -> None:
        square = np.zeros((2, 2), np.uint8)
        for picture in (np.zeros((2, 2, 5)), np.zeros((2, 2), int), np.zeros(4), [square] * 5, [square[:1]] * 6):
            with self.assertRaises(ValueError):
                texture.encode(picture)
