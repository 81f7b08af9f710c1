"""Files that the GUI tests load."""

from PIL import Image


def write(folder):
    Image.new("RGBA", (64, 64), (255, 255, 255, 255)).save(folder / "glyphs.png")
