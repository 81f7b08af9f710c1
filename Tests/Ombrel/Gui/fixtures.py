"""Files that the GUI tests load: a texture for bitmap fonts, and the toolkit's GUI file in each skin."""

from PIL import Image

from Tools.gui.gui_file import SKINS, gui_document


def write(folder):
    Image.new("RGBA", (64, 64), (255, 255, 255, 255)).save(folder / "glyphs.png")
    for skin in SKINS:
        (folder / f"every-kind-{skin}.xml").write_text(gui_document(skin), encoding="utf-8")
