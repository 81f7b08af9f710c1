"""Movies of 200 x 100 pixels for the drawing tests, and a Haxe menu with a library of shapes."""

import io
import shutil
import tempfile
import zlib
from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats import swf
from Tools.formats import swf_graphics as graphics
from Tools.formats import swf_text as text
from Tools.formats.swf import ColorTransform, Matrix, place
from Tools.formats.swf_actions import ButtonRecord, State, assign, define_button, run
from Tools.formats.swf_graphics import Contour, Line, define_shape, rectangle, solid
from Tools.menus import haxe
from Tools.recipes.swfplayer_effects import player_files

FACE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
BOLD_FACE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
QUARTERS = np.array([[RED, GREEN], [BLUE, WHITE]], np.uint8).repeat(10, 0).repeat(10, 1)
MULTIPLY, SCREEN, ADD, OVERLAY = 3, 4, 8, 13
SWAP_RED_AND_BLUE = graphics.color_matrix_filter([[0, 0, 1, 0, 0], [0, 1, 0, 0, 64], [1, 0, 0, 0, 0], [0, 0, 0, 1, 0]])


class Scene:
    """Collects definitions. Each method gives a new character's id."""

    def __init__(self) -> None:
        self.tags: list[bytes] = []

    def define(self, write, *arguments) -> int:
        self.tags.append(write(len(self.tags) + 1, *arguments))
        return len(self.tags)

    def box(self, x: float, y: float, width: float, height: float, fill=WHITE, radius: float = 0) -> int:
        fill = fill if isinstance(fill, graphics.Fill) else solid(fill)
        return self.define(define_shape, [rectangle(x, y, width, height, radius)], [fill])

    def sprite(self, *placements: bytes) -> int:
        return self.define(swf.define_sprite, [placements])

    def wrap(self, character: int) -> int:
        return self.sprite(place(1, character))


def stack(*characters: int) -> list[bytes]:
    return [place(depth, character) for depth, character in enumerate(characters, 1)]


def fills(scene: Scene) -> list[bytes]:
    picture = scene.define(graphics.define_bitmap, QUARTERS)
    ring = [rectangle(100, 50, 40, 40), rectangle(110, 60, 20, 20)]
    stroke = Contour([(150, 60), (190, 60)], fill=0, line=1)
    return [
        *stack(
            scene.box(0, 0, 100, 20, graphics.linear_gradient((0, 0), (100, 0), {0: RED, 1: BLUE})),
            scene.box(0, 20, 80, 80, graphics.radial_gradient((40, 60), 40, {0: WHITE, 1: GREEN})),
            scene.box(100, 0, 40, 40, graphics.bitmap_fill(picture, (100, 0), repeat=True)),
            scene.box(150, 0, 40, 40, graphics.bitmap_fill(picture, (150, 0))),
            scene.define(define_shape, [*ring, stroke], [solid((255, 255, 0, 128))], [Line(6, GREEN)]),
            scene.box(150, 70, 10, 10, graphics.bitmap_fill(999)),
        ),
        place(10, picture, Matrix(170, 70), ColorTransform((1, 0.5, 1, 1), (0, 0, 64, 0))),
    ]


def bitmaps(scene: Scene) -> list[bytes]:
    """One row of three pixels in each format, 30 x 10 on the stage, one below the other."""

    def lossless(code: int, kind: int, prefix: bytes, data: bytes) -> int:
        return scene.define(lambda character: swf.tag(code, swf.u16(character), bytes([kind]), swf.u16(3, 1), prefix, zlib.compress(data)))

    row = np.array([[RED, GREEN, BLUE]], np.uint8)
    png = io.BytesIO()
    Image.fromarray(row).save(png, "PNG")
    pictures = [
        lossless(20, 3, b"\1", bytes([*GREEN, *RED, 1, 0, 7, 0])),
        lossless(20, 4, b"", bytes([0x7C, 0, 0x03, 0xE0, 0, 0x1F, 0, 0])),
        lossless(36, 3, b"\1", bytes([*GREEN, 128, *RED, 255, 1, 0, 0, 0])),
        lossless(36, 5, b"", bytes([255, *RED, 128, 64, 32, 16, 0, 9, 9, 9])),
        scene.define(graphics.define_native_bitmap, 3, 1, png.getvalue()),
        scene.define(graphics.define_native_bitmap, 3, 1, png.getvalue(), True),
    ]
    return [place(index + 1, picture, Matrix(0, 10 * index, 11, 10)) for index, picture in enumerate(pictures)]


def damaged_bitmaps(scene: Scene) -> list[bytes]:
    data = zlib.compress(bytes(range(256)))
    for size, payload in ((8, data[:20]), (8, b"garbage"), (2, data), (65535, data), (0, data)):
        scene.define(lambda character: swf.tag(36, swf.u16(character), b"\5", swf.u16(size, size), payload))
    scene.define(lambda character: swf.tag(200, swf.u16(character, 1, 1), b"\1\xff\xff\xff\x7f", data))
    scene.define(lambda character: swf.tag(21, swf.u16(character), b"\xff\xd8"))
    return stack(*range(1, len(scene.tags) + 1), scene.box(100, 0, 100, 100, GREEN))


def masks(scene: Scene) -> list[bytes]:
    """A disc masks a red ground, a blue bar that is masked again, and then a green bar. A second mask follows."""
    inner = scene.sprite(place(1, scene.box(0, 0, 60, 40, radius=10), clip_depth=2), place(2, scene.box(0, 20, 200, 10, BLUE)))
    return [
        place(1, scene.box(0, 0, 100, 100, radius=50), clip_depth=4),
        place(2, scene.box(-50, -50, 300, 300, RED)),
        place(3, inner),
        place(4, scene.box(0, 70, 200, 10, GREEN)),
        place(5, scene.box(80, 40, 100, 20), clip_depth=6),
        place(6, scene.box(0, 0, 150, 100, WHITE)),
    ]


def blends(scene: Scene) -> list[bytes]:
    top = scene.sprite(*stack(scene.box(0, 0, 40, 50, (200, 100, 0)), scene.box(0, 50, 40, 50, (200, 100, 0, 128))))
    modes = [place(2 + index, top, Matrix(40 * index), blend_mode=mode) for index, mode in enumerate([MULTIPLY, SCREEN, OVERLAY, ADD, 23])]
    return [place(1, scene.box(0, 0, 200, 100, (100, 50, 120))), *modes]


def filters(scene: Scene) -> list[bytes]:
    """Above: a blur and a colour matrix. Below, in a mask: a filtered clip with a mask of its own, then a plain box."""
    masked = scene.sprite(place(1, scene.box(0, 50, 60, 50), clip_depth=2), place(2, scene.box(0, 50, 100, 50, RED)))
    diamond = Contour([(100, 60), (180, 80), (100, 100), (20, 80), (100, 60)])
    return [
        place(1, scene.wrap(scene.box(20, 10, 40, 30)), filters=[graphics.blur_filter(14, 0)]),
        place(2, scene.wrap(scene.box(100, 10, 40, 30, (255, 0, 0, 128))), filters=[SWAP_RED_AND_BLUE]),
        place(3, scene.define(define_shape, [diamond], [solid(WHITE)]), clip_depth=5),
        place(4, masked, filters=[SWAP_RED_AND_BLUE]),
        place(5, scene.box(120, 50, 80, 50, GREEN)),
    ]


def caches(scene: Scene) -> list[bytes]:
    """A cached clip with a mask of its own, inside another mask."""
    cached = scene.sprite(
        place(1, scene.box(0, 0, 120, 20, (255, 0, 0, 128))),
        place(2, scene.box(0, 30, 60, 30), clip_depth=3),
        place(3, scene.box(0, 30, 120, 30, BLUE)),
    )
    return [
        place(1, scene.box(0, 0, 200, 100, GREEN)),
        place(2, scene.box(40, 0, 160, 100), clip_depth=3),
        place(3, cached, Matrix(20, 10), name="cached", cache_as_bitmap=True),
    ]


def morphs(scene: Scene) -> list[bytes]:
    """Three instances of one tween, from a red square to a blue bar with a ramp."""
    ramps = tuple(graphics.linear_gradient((0, 0), (200, 0), {0: color, 1: color}) for color in (RED, BLUE))
    tween = scene.define(graphics.define_morph_shape, [rectangle(0, 0, 20, 20)], [rectangle(100, 0, 100, 20)], [ramps])
    return [place(index + 1, tween, Matrix(0, 30 * index), ratio=ratio) for index, ratio in enumerate([0, 0.5, 1])]


def scripted(scene: Scene) -> list[bytes]:
    """A button that is red, and green while it is down, beside a half-transparent triangle that a script draws."""
    red, green = (scene.box(0, 0, 40, 40, color) for color in (RED, GREEN))
    records = [ButtonRecord(State.UP | State.HIT_TEST, red), ButtonRecord(State.DOWN, green, matrix=Matrix(0, 20))]
    outline = (run("lineTo", x, y) for x, y in [(180, 0), (100, 80)])
    triangle = swf.do_action(run("moveTo", 100, 0), run("beginFill", 0x0000FF, 50), *outline, run("endFill"))
    return [place(1, scene.define(define_button, records), Matrix(10, 10), name="button"), triangle]


def texts(scene: Scene) -> list[bytes]:
    """As authoring tools write text. A static text of outlines: a red square, a bar and a square on a baseline at
    y 40, 20 pixels to the em. Below, fields of a device font, 20 pixels high: at (0, 45) one whose initial text is
    markup around "Fine"; at (100, 45) one aligned right and bound to a variable that a script sets to "42"; and at
    (0, 70) "Mid", centred in 200 pixels. Off the stage, two fields that are only laid out: "wrap", 60 pixels wide,
    and "breaks", whose text has a carriage return with a line feed and an empty line."""
    half = text.EM / 2
    outlines = scene.define(text.define_font, "Blocks", [[rectangle(0, -half, half, half)], [rectangle(0, -text.EM, half / 2, text.EM)]])
    static = scene.define(text.define_text, [text.Run([(0, 15), (1, 10), (0, 15)], font=(outlines, 20), color=RED, x=10, y=40)], 200, 50)
    device = scene.define(text.define_font, "Arial")
    fine = scene.define(lambda character: text.define_edit_text(character, device, 20, 100, 25, "<p><b>Fine</b></p>", multiline=False))
    score = scene.define(lambda character: text.define_edit_text(character, device, 20, 100, 25, "0", variable="score", align="right", multiline=False))
    middle = scene.define(lambda character: text.define_edit_text(character, device, 20, 200, 25, "Mid", align="center", multiline=False))
    wrap = scene.define(lambda character: text.define_edit_text(character, device, 20, 60, 100, "one two three"))
    breaks = scene.define(lambda character: text.define_edit_text(character, device, 20, 60, 100, "a\r\nb\n\nc"))
    fields = [place(2, fine, Matrix(0, 45)), place(3, score, Matrix(100, 45)), place(4, middle, Matrix(0, 70))]
    fields += [place(5, wrap, Matrix(0, 100), name="wrap"), place(6, breaks, Matrix(0, 100), name="breaks")]
    return [*stack(static), *fields, swf.do_action(assign("score", "42"))]


def edges(scene: Scene) -> list[bytes]:
    return stack(scene.box(10, 10, 80, 80, radius=40))


def library() -> bytes:
    scene = Scene()
    shades = graphics.linear_gradient((0, 0), (0, 56), {0: (255, 170, 40), 0.5: (235, 110, 10), 1: (170, 50, 0)})
    y, x = np.indices((64, 64))
    chequers = np.where((x // 8 + y // 8) % 2, 240, 20).astype(np.uint8)
    symbols = {
        scene.wrap(scene.box(0, 0, 480, 320, graphics.radial_gradient((240, 120), 330, {0: (50, 90, 150), 1: (5, 10, 30)}))): "Backdrop",
        scene.wrap(scene.define(define_shape, [rectangle(0, 0, 200, 56, 18, line=1)], [shades], [Line(2, WHITE)])): "Plate",
        scene.define(graphics.define_bitmap, np.dstack([chequers] * 3)): "Chequers",
    }
    return swf.movie([[swf.file_attributes(True), *scene.tags, swf.symbol_class(symbols)]], version=10)


def write(out: Path) -> None:
    for name, contents in player_files().items():
        (out / name).write_bytes(contents)

    # The faces that the player asks its host for, by the names that the menus give them.
    shutil.copyfile(FACE, out / "Arial.ttf")
    shutil.copyfile(BOLD_FACE, out / "ArialB.ttf")
    Image.fromarray(QUARTERS.repeat(3, 0).repeat(3, 1)).save(out / "quarters.png")
    for build in fills, bitmaps, damaged_bitmaps, masks, blends, filters, caches, morphs, scripted, texts, edges:
        scene = Scene()
        placements = build(scene)
        (out / f"{build.__name__}.swf").write_bytes(swf.movie([scene.tags + placements], 200, 100))

    with tempfile.TemporaryDirectory() as folder:
        (Path(folder) / "library.swf").write_bytes(library())
        for root in "Menu", "Effects":
            options = ["--swf-lib", f"{folder}/library.swf"]
            (out / f"{root}.swf").write_bytes(haxe.compile_movie(root, [Path(__file__).parent / "haxe"], haxe.Stage(480, 320), options))
    (out / "Text.swf").write_bytes(haxe.compile_movie("Text", [Path(__file__).parent / "haxe"], haxe.Stage(200, 100)))
