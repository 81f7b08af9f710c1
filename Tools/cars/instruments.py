"""The instruments on the dashboard, behind the steering wheel: a speedometer and a rev counter whose needles the game
turns between two marker nodes, and a speed read-out of three digits whose texture it moves along a strip of cells.

The picture that every car's instruments share, 512 texels square, top row first:

| texels (x, y)          | what                                                                      |
|------------------------|---------------------------------------------------------------------------|
| 0-255, 0-255           | the speedometer's face                                                    |
| 256-511, 0-255         | the rev counter's face, red from 85% of its travel                        |
| 0-511, 256-319         | the digits' strip across the whole width: eleven cells, 0 to 9 and blank  |
| 0-31, 320-351          | the needles' colour                                                       |
| 32-63, 320-351         | the panel that the dials stand on                                         |

The game shows digit n of a display with the step n / 11 (the blank cell with 10 / 11), which the display's shader adds
to its texture's x, so the strip spans the picture's width.
"""

import math
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from Tools.formats import bdae, texture

ATLAS = "cockpit_instruments.tga"
_SIZE = 512
_DIAL_TEXELS = 256
_STRIP_TOP, _STRIP_HEIGHT = 256, 64
CELLS = 11
_NEEDLE_TEXELS = (0, 320, 32, 352)
_PANEL_TEXELS = (32, 320, 64, 352)
_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# The needles sweep clockwise, as the driver sees them, from the lower left through the top to the lower right.
SWEEP_DEGREES = 270.0
_RED_FROM = 0.85  # of the rev counter's travel
_FACE = (16, 21, 28)
_RIM = (120, 132, 148)
_TICK = (236, 240, 246)
_RED = (224, 68, 58)
_NEEDLE = (242, 140, 20)
_PANEL = (26, 31, 38)
_DIGIT = (242, 190, 70)
_DISPLAY = (6, 9, 12)

# Lengths in metres.
_DIAL_RADIUS = 0.062
_DIAL_APART = 0.082  # from the middle of the panel to each dial's centre
_PANEL_SIZE = (0.33, 0.15)
_NEEDLE_LENGTH, _NEEDLE_WIDTH, _NEEDLE_TAIL = 0.052, 0.005, 0.01
_DIGIT_SIZE = (0.014, 0.02)
_DIGITS_BELOW = 0.02  # the read-out's middle below its dial's centre
# Each layer stands a little nearer the driver than the one that it covers.
LAYER = 0.002
# The digit displays, as the game names them: hundreds, tens and units.
DISPLAYS = ("s100", "s010", "s001")


def _dial(red_from: float | None, label: str) -> Image.Image:
    size, scale = _DIAL_TEXELS, 4  # drawn large and scaled down, for smooth edges
    big = size * scale
    picture = Image.new("RGB", (big, big), _PANEL)
    draw = ImageDraw.Draw(picture)
    centre, radius = big / 2, big / 2 - 4 * scale
    draw.ellipse((centre - radius, centre - radius, centre + radius, centre + radius), fill=_RIM)
    inner = radius - 6 * scale
    draw.ellipse((centre - inner, centre - inner, centre + inner, centre + inner), fill=_FACE)
    start = -SWEEP_DEGREES / 2
    if red_from is not None:
        # Clock angles run clockwise from the top; the picture's angles run clockwise from the right.
        arc = (centre - inner + 8 * scale, centre - inner + 8 * scale, centre + inner - 8 * scale, centre + inner - 8 * scale)
        first = start + SWEEP_DEGREES * red_from - 90
        draw.arc(arc, first, start + SWEEP_DEGREES - 90, fill=_RED, width=14 * scale)
    for step in range(41):
        share = step / 40
        angle = math.radians(start + SWEEP_DEGREES * share)
        major = step % 5 == 0
        outer, length = inner - 8 * scale, (30 if major else 14) * scale
        colour = _RED if red_from is not None and share >= red_from else _TICK
        ends = [(centre + r * math.sin(angle), centre - r * math.cos(angle)) for r in (outer, outer - length)]
        draw.line(ends, fill=colour, width=(7 if major else 3) * scale)
    font = ImageFont.truetype(str(_FONT), 22 * scale)
    draw.text((centre, centre + inner * 0.8), label, fill=_TICK, font=font, anchor="mm")
    return picture.resize((size, size), Image.LANCZOS)


def _strip() -> Image.Image:
    scale = 4
    picture = Image.new("RGB", (_SIZE * scale, _STRIP_HEIGHT * scale), _DISPLAY)
    draw = ImageDraw.Draw(picture)
    font = ImageFont.truetype(str(_FONT), 50 * scale)
    cell = _SIZE * scale / CELLS
    for digit in range(CELLS - 1):
        draw.text(((digit + 0.5) * cell, _STRIP_HEIGHT * scale / 2), str(digit), fill=_DIGIT, font=font, anchor="mm")
    return picture.resize((_SIZE, _STRIP_HEIGHT), Image.LANCZOS)


def atlas() -> bytes:
    picture = Image.new("RGB", (_SIZE, _SIZE), _PANEL)
    picture.paste(_dial(None, "KM/H"), (0, 0))
    picture.paste(_dial(_RED_FROM, "RPM"), (_DIAL_TEXELS, 0))
    picture.paste(_strip(), (0, _STRIP_TOP))
    draw = ImageDraw.Draw(picture)
    draw.rectangle((_NEEDLE_TEXELS[0], _NEEDLE_TEXELS[1], _NEEDLE_TEXELS[2] - 1, _NEEDLE_TEXELS[3] - 1), fill=_NEEDLE)
    return texture.encode(picture)


def _uv_box(left: float, top: float, right: float, bottom: float) -> tuple[float, float, float, float]:
    return left / _SIZE, top / _SIZE, right / _SIZE, bottom / _SIZE


def _middle(box: tuple[int, int, int, int]) -> tuple[float, float, float, float]:
    """The middle of a block of one colour, clear of its edges, which blend with their neighbours."""
    x, y = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    return _uv_box(x - 4, y - 4, x + 4, y + 4)


def _quad(name: str, corners: tuple[float, float, float, float], uv: tuple[float, float, float, float], z: float,
          material: bdae.Material) -> bdae.Mesh:
    """A rectangle facing the driver, who looks along +z with x to the left: `corners` are its left, top, right and
    bottom as the driver sees them, and `uv` the same of the picture."""
    left, top, right, bottom = corners
    u0, v0, u1, v1 = uv
    positions = [(left, top, z), (right, top, z), (left, bottom, z), (right, bottom, z)]
    uvs = [(u0, v0), (u1, v0), (u0, v1), (u1, v1)]
    return bdae.Mesh(f"{name}-mesh", positions, [bdae.Group([0, 2, 1, 1, 2, 3], material)], normals=[(0, 0, -1)] * 4,
                     uvs=uvs, colors=[(1.0, 1.0, 1.0, 1.0)] * 4)


def _about_z(degrees: float) -> tuple[float, float, float, float]:
    """The rotation, as the game's quaternion (x, y, z, w), that turns a needle clockwise by `degrees` as the driver
    sees it."""
    half = math.radians(degrees) / 2
    return 0.0, 0.0, math.sin(half), math.cos(half)


def _gauge(name: str, row: str, centre: tuple[float, float, float], material: bdae.Material) -> bdae.Node:
    """A needle with its two marker nodes under one pivot at its dial's centre. The game blends the two markers'
    rotations, negating the start's, for a clockwise needle: the start is kept as the negated twin of its rotation,
    so that the blend passes through the top of the dial."""
    half = _NEEDLE_WIDTH / 2
    needle = _quad(f"{name}_{row}", (half, _NEEDLE_LENGTH, -half, -_NEEDLE_TAIL), _middle(_NEEDLE_TEXELS), -LAYER, material)
    start = tuple(-value for value in _about_z(-SWEEP_DEGREES / 2))
    return bdae.Node(f"{row}_pivot", position=centre, children=[
        bdae.Node(row, [needle], rotation=_about_z(-SWEEP_DEGREES / 2)),
        bdae.Node(f"{row}_dummy_start_CW", rotation=start),
        bdae.Node(f"{row}_dummy_end_CW", rotation=_about_z(SWEEP_DEGREES / 2)),
    ])


def nodes(name: str, centre: tuple[float, float, float], material: bdae.Material,
          digit_materials: dict[str, bdae.Material]) -> list[bdae.Node]:
    """The panel standing with its middle at `centre`, facing the driver; `digit_materials` has one material for each
    of the displays "s100", "s010" and "s001", since the game steps each on its own."""
    x, y, z = centre
    width, height = _PANEL_SIZE
    panel = _quad(f"{name}_instrument_panel", (x + width / 2, y + height / 2, x - width / 2, y - height / 2),
                  _middle(_PANEL_TEXELS), z, material)
    speed, revs = (x + _DIAL_APART, y, z - 2 * LAYER), (x - _DIAL_APART, y, z - 2 * LAYER)
    faces = []
    for dial, (left, right) in ((speed, (0, _DIAL_TEXELS)), (revs, (_DIAL_TEXELS, _SIZE))):
        r = _DIAL_RADIUS
        faces.append(_quad(f"{name}_dial_{left}", (dial[0] + r, dial[1] + r, dial[0] - r, dial[1] - r),
                           _uv_box(left, 0, right, _DIAL_TEXELS), dial[2], material))
    result = [bdae.Node("instrument_panel", [panel]), *(bdae.Node(face.id.removesuffix("-mesh"), [face]) for face in faces),
              _gauge(name, "speedmeter", speed, material), _gauge(name, "tachometer", revs, material)]
    # Hundreds, tens and units from the driver's left, in cell 0 of the strip until the game moves them.
    w, h = _DIGIT_SIZE
    cell = _uv_box(0, _STRIP_TOP, _SIZE / CELLS, _STRIP_TOP + _STRIP_HEIGHT)
    for place, row in enumerate(DISPLAYS):
        left = speed[0] + w * 1.5 - place * w
        top = speed[1] - _DIGITS_BELOW + h / 2
        display = _quad(f"{name}_{row}", (left, top, left - w, top - h), cell, speed[2] - LAYER, digit_materials[row])
        result.append(bdae.Node(row, [display]))
    return result

