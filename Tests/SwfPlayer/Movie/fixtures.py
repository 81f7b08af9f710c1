"""Movies written tag by tag, and compiled from Haxe."""

import random
from pathlib import Path

from Tools.formats import swf
from Tools.formats.swf import ColorTransform, Matrix, define_rectangle, define_sprite, frame_label, place, remove
from Tools.menus import container, haxe

SOURCES = Path(__file__).parent / "haxe"
STOP, PLAY = swf.action(0x07), swf.action(0x06)
ON_ENTER_FRAME = 0x02


def goto(frame: int) -> bytes:
    return swf.action(0x81, swf.u16(frame))


def random_timeline() -> tuple[bytes, str]:
    """Placements, moves, replacements and removals; and for each frame a line of what stands at each depth."""
    chance = random.Random(7)
    frames, lines, stage = [], [], {}
    for _ in range(40):
        tags = []
        for depth in chance.sample(range(1, 7), 3):
            x, alpha = chance.choice([None, chance.randrange(100)]), chance.choice([None, 25, 50, 75])
            transforms = x is not None and Matrix(x) or None, alpha and ColorTransform((1, 1, 1, alpha / 100))
            old = stage.get(depth)
            step = chance.choice(["move", "move", "replace", "remove"]) if old else "place"
            if step == "remove":
                tags.append(remove(depth))
                del stage[depth]
                continue
            old = old or (0, 0, 100)
            character = None if step == "move" else chance.choice([id for id in (1, 2, 3) if id != old[0]])
            tags.append(place(depth, character, *transforms, replace=step == "replace"))
            stage[depth] = (character or old[0], old[1] if x is None else x, alpha or old[2])
        frames.append(tags)
        lines.append("".join(f"{depth}:{id}@{x},{alpha} " for depth, (id, x, alpha) in sorted(stage.items())))
    frames[0][:0] = [define_sprite(id) for id in (1, 2, 3)]
    return swf.movie(frames), "\n".join(lines)


def actions() -> bytes:
    empty = [[]]
    sprites = {
        "stops": [[], [swf.do_action(STOP)], []],
        "skips": [[swf.do_action(goto(2), PLAY)], [swf.do_action(STOP)], [], [], []],
        "spins": [[swf.do_action(goto(1))], [swf.do_action(goto(0))]],
        "loops": [[place(1, 9, name="kept")], [place(2, 9, name="late")]],
        "labelled": [[], [frame_label("Middle")], [], [frame_label("end")]],
        "handles": empty * 9,
    }
    tags = [define_sprite(9), swf.export_assets({9: "Blank"})]
    for id, (name, frames) in enumerate(sprites.items(), 1):
        events = {ON_ENTER_FRAME: goto(6)} if name == "handles" else None
        tags += [define_sprite(id, frames), place(id, id, Matrix(10), name=name, clip_actions=events)]
    return swf.movie([tags])


def buttons() -> bytes:
    """Squares of 100 pixels."""
    animated = [[place(1, 1), swf.do_action(STOP)], [frame_label("released")], [], [swf.do_action(STOP)]]
    tags = [define_rectangle(1, 100, 100), define_sprite(2, [[place(1, 1)]]), define_sprite(3, animated)]
    tags += [place(1, 2, name="btnA"), place(2, 3, Matrix(150), name="btnB")]
    tags += [place(3, 2, Matrix(0, 200), name="btnCovered"), place(4, 1, Matrix(50, 200), name="hitzone")]
    tags += [place(5, 1, Matrix(350, 200), clip_depth=6), place(6, 2, Matrix(300, 200), name="btnMasked")]
    tags += [define_sprite(4, [[place(1, 2, Matrix(10, 0, 0.5, 0.5), name="inner")]])]
    return swf.movie([tags + [place(7, 4, Matrix(300, 0, 2, 2), name="outer")]], compress=True)


def scripted() -> bytes:
    code = container.read(haxe.compile_movie("Scripted", [SOURCES])).find(container.DO_ABC)
    first = [swf.file_attributes(as3=True), define_sprite(1, [[]] * 5), swf.tag(code.type, code.data)]
    first += [swf.symbol_class({0: "Scripted", 1: "Lamp"}), place(1, 1, name="lamp")]
    return swf.movie([first, [frame_label("middle")], []], version=10)


def hostile() -> dict[str, bytes]:
    nested = b""
    for _ in range(5000):
        nested = define_sprite(1, [[nested]])
    doubling = [define_sprite(id, [[place(1, id - 1), place(2, id - 1)]]) for id in range(2, 41)]
    surplus = [swf.SHOW_FRAME, place(1, 1, Matrix(5))] * 3
    return {
        "contains-itself": swf.movie([[define_sprite(1, [[place(1, 1)]]), place(1, 1)]]),
        "doubles": swf.movie([[define_sprite(1), *doubling, place(1, 40)]]),
        "nested-definitions": swf.movie([[nested, place(1, 1)]]),
        "imports-itself": swf.movie([[swf.import_assets("imports-itself.swf", {}), place(1, 1)]]),
        "surplus-frames": swf.movie([[define_sprite(2, [surplus]), place(2, 2), place(3, 7), *surplus]]),
    }


def write(out: Path) -> None:
    timeline, states = random_timeline()
    (out / "timeline.txt").write_text(states)
    movies = {
        "timeline": timeline,
        "actions": actions(),
        "buttons": buttons(),
        "importer": swf.movie([[swf.import_assets("actions.swf", {}), place(1, class_name="Blank", name="got")]]),
        "menu": haxe.compile_movie("Menu", [SOURCES], haxe.Stage(480, 320)),
        "scripted": scripted(),
        **hostile(),
    }
    for name, data in movies.items():
        (out / f"{name}.swf").write_bytes(data)
