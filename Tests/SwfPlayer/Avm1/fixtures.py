"""ActionScript 1/2 movies. Those in scripts/ come with the log that their first frame must write."""

import struct
from pathlib import Path

from Tools.formats import swf
from Tools.formats.swf import Matrix, define_rectangle, define_sprite, do_action, place, string, u16
from Tools.formats.swf_actions import (
    UNDEFINED, ButtonRecord, On, Op, State, array, assign, call, constant, constant_pool, define_button,
    define_button2, define_button_sound, function, function2, jump, loop, new, on_key, push, record, register, run,
    scope, var, when,
)  # fmt: skip

Step = bytes | tuple[bytes, str]
"""A statement, or a statement and the lines that it logs."""

PRELOAD_THIS, PRELOAD_ARGUMENTS, PRELOAD_SUPER = 0x01, 0x04, 0x10
CLIP_LOAD, CLIP_UNLOAD, CLIP_RELEASE, CLIP_RELEASE_OUTSIDE = 0x1, 0x4, 0x800, 0x1000
PROPERTY_X, PROPERTY_CURRENT_FRAME = 0, 4
FIRST_SCRIPT_DEPTH = 16384
SQUARE, BOX, STRIP, BAR, SOUND = 1, 2, 3, 4, 5

trace, add = Op.TRACE, Op.ADD2


def gives(expression: bytes, value: object, after: str = "") -> Step:
    """`after` is a line that evaluating the expression logs."""
    text = str(value).lower() if isinstance(value, bool) else str(value)
    return trace(expression), f"{after}\n{text}" if after else text


def joined(*paths: str) -> bytes:
    return array(*map(var, paths))


def stage(*tags: bytes, later: tuple[list[bytes], ...] = ()) -> bytes:
    """`box` is a square of 20 pixels at (100, 50), and `strip` a clip of four frames."""
    symbols = [
        define_rectangle(SQUARE, 20, 20),
        define_sprite(BOX, [[place(1, SQUARE)]]),
        define_sprite(STRIP, [[], [], [swf.frame_label("third"), do_action(trace("third"))], []]),
        swf.export_assets({BOX: "Box"}),
        place(1, BOX, Matrix(100, 50), name="box"),
        place(2, STRIP, name="strip"),
    ]
    return swf.movie([[*symbols, *tags], *later])


OPERATORS = [
    gives(Op.SUBTRACT(Op.MULTIPLY(1.5, "4"), Op.DIVIDE(1, 4)), 5.75),
    gives(add("a", 5), "a5"),
    gives(add(True, 1), 2),
    gives(Op.STRING_ADD("a", 5), "a"),
    gives(array(Op.MODULO(-7, 3), Op.MODULO(7, 0)), "-1,undefined"),
    gives(array(Op.LESS2("10", "9"), Op.LESS2(10, "9"), Op.GREATER("b", 7)), "true,false,true"),
    gives(array(Op.STRICT_EQUALS(1, "1"), Op.EQUALS2(None, UNDEFINED), Op.AND(1, "")), "true,true,false"),
    gives(array(Op.STRING_LENGTH("héllo"), Op.STRING_LENGTH(123), var("box._name.length")), "5,0,3"),
    gives(array(*(Op.STRING_EXTRACT("hello", *at) for at in [(2, 3), (0, 2), (4, 9), (9, 1), (3, -1)])), "ell,he,lo,,llo"),
    gives(array(Op.CHAR_TO_ASCII("é"), Op.ASCII_TO_CHAR(256 + 65)), "-61,A"),
    gives(array(*map(Op.TO_INTEGER, [-1.5, 3e10, "x"])), "-2,2147483647,0"),
    gives(array(Op.BIT_URSHIFT(-1, 0), Op.BIT_URSHIFT(2**32 - 1, 0), Op.BIT_RSHIFT(-8, 40)), "0,-1,-1"),
    gives(array(Op.BIT_LSHIFT(1, 31), Op.BIT_LSHIFT(1, 32), Op.BIT_XOR(6, 3)), "-2147483648,0,5"),
    gives(Op.RANDOM_NUMBER(-5), 0),
    gives(array(*map(Op.TYPE_OF, [var("box"), var("trace"), None])), "movieclip,function,null"),
    gives(Op.SUBTRACT(Op.STACK_SWAP(1, 3)), 2),
    gives(Op.ADD(Op.PUSH(data=b"\x01" + struct.pack("<f", 0.5) + b"\x07" + struct.pack("<i", -2))), -1.5),
    gives(Op.THROW("kept"), "kept", after="todo opcode: 2A"),
]

STRINGS = [
    # Its strings are rewritten by the first call, before there is a pool, and must survive both.
    function("greet", [], Op.RETURN(Op.INIT_ARRAY(Op.PUSH(data=b"\0x\0\0\0\0long text\0\x05\x01"), 4))),
    gives(call("greet"), "true,long text,,x"),
    constant_pool("zero", "one"),
    gives(call("greet"), "true,long text,,x"),
    gives(constant(1), "one"),
    gives(constant(300), 0, after="error: dict_lookup(300) is out of bounds!"),
    gives(Op.POP(Op.STORE_REGISTER(7, data=b"\3")) + register(3), 7),
    gives(register(4), "undefined", after="push register[4] -- register out of bounds!"),
]

FUNCTIONS = [
    function2(
        "factorial",
        {"n": 1},
        when(Op.LESS2(register(1), 2), Op.RETURN(1)),
        Op.RETURN(Op.MULTIPLY(register(1), call("factorial", Op.DECREMENT(register(1))))),
    ),
    gives(call("factorial", 10), 3628800),
    function("depth", ["n"], Op.RETURN(when(var("n"), Op.INCREMENT(call("depth", Op.DECREMENT(var("n")))), push(0)))),
    gives(call("depth", 200), 200),
    function2("count", {}, Op.RETURN(Op.GET_MEMBER(register(1), "length")), flags=PRELOAD_ARGUMENTS),
    gives(call("count", 1, 2, 3), 3),
    assign("i", 0) + assign("squares", array()),
    loop(
        Op.LESS2(var("i"), 4),
        Op.SET_MEMBER(var("squares"), var("i"), Op.MULTIPLY(Op.PUSH_DUPLICATE(var("i")))),
        assign("i", Op.INCREMENT(var("i"))),
    ),
    gives(var("squares"), "0,1,4,9"),
    function("shadow", [], Op.DEFINE_LOCAL("i", "local"), Op.RETURN(var("i"))),
    gives(array(call("shadow"), var("i")), "local,4"),
    gives(array(Op.DELETE2("i"), Op.DELETE2("never")), "true,false"),
    gives(scope(record(i="scoped"), var("i")), "scoped"),
    gives(var("i"), "undefined"),
    gives(call("box.missing"), "undefined", after="error: can't find method missing"),
    gives(new("Missing"), "undefined", after="can't create object with unknown class 'Missing'"),
]

OBJECTS = [
    function("Animal", ["name"], assign("this.label", var("name"))),
    assign("Animal.prototype.speak", function("", [], Op.RETURN(add(var("this.label"), " speaks")))),
    assign("Animal.prototype.legs", 4),
    function2("Dog", {"name": 3}, Op.POP(Op.CALL_METHOD(register(3), 1, register(2), UNDEFINED)),
              flags=PRELOAD_THIS | PRELOAD_SUPER),  # fmt: skip
    Op.EXTENDS(var("Dog"), var("Animal")),
    assign("Dog.prototype.speak", function2("", {}, Op.RETURN(add(Op.CALL_METHOD(0, register(1), "speak"), "!")),
                                            flags=PRELOAD_SUPER)),  # fmt: skip
    assign("_global.zoo", record(Dog=var("Dog"))),
    assign("rex", new("zoo.Dog", "Rex")),
    gives(array(call("rex.speak"), var("rex.legs")), "Rex speaks!,4"),
    gives(array(*(Op.INSTANCE_OF(var("rex"), var(name)) for name in ["Dog", "Animal", "Date"])), "true,true,false"),
    gives(Op.CAST_OP(var("Dog"), new("Animal", "Tom")), "null"),
    assign("o", record(a=1)),
    run("o.addProperty", "twice", function("", [], Op.RETURN(Op.MULTIPLY(var("this.a"), 2))),
        function("", ["v"], assign("this.a", Op.DIVIDE(var("v"), 2)))),  # fmt: skip
    assign("o.twice", 10),
    gives(joined("o.a", "o.twice"), "5,10"),
    gives(Op.INIT_ARRAY(Op.ENUMERATE("o"), 2), "a,null"),
    gives(array(Op.DELETE(var("o"), "b")), False),
    run("ASSetPropFlags", var("o"), record(first="a"), 5, 0),
    assign("o.a", 6) + assign("copy", var("o.a")),
    gives(Op.ENUMERATE2(var("o")), "null"),
    assign("copy", Op.INCREMENT(var("copy"))),
    gives(joined("o.a", "copy"), "5,6"),
    assign("o.__resolve", function("", ["name"], Op.RETURN(add("no ", var("name"))))),
    gives(var("o.luck"), "no luck"),
]

CLIPS = [
    Op.SET_PROPERTY("/box", PROPERTY_X, 30),
    gives(array(Op.GET_PROPERTY("box", PROPERTY_X), Op.GET_VARIABLE("/box:_y")), "30,50"),
    Op.SET_TARGET(data=string("strip")) + Op.GOTO_FRAME(data=u16(1)) + Op.PREVIOUS_FRAME() + Op.NEXT_FRAME(),
    gives(Op.GET_PROPERTY("", PROPERTY_CURRENT_FRAME), 2),
    (Op.CALL("third"), "third"),
    Op.GOTO_FRAME2("3", data=b"\0") + Op.SET_TARGET2(""),
    gives(joined("strip._currentframe", "_currentframe"), "4,1"),
    Op.CLONE_SPRITE("box", "twin", FIRST_SCRIPT_DEPTH + 5),
    gives(array(call("twin.getDepth"), call("getNextHighestDepth"), var("twin._x")), "5,6,30"),
    run("attachMovie", "Box", "made", 9, record(_x=45, _y=60)),
    gives(array(call("made.hitTest", "twin"), call("made.hitTest", 50, 70), call("made.hitTest", 0, 0)), "true,true,false"),
    run("made.swapDepths", var("twin")) + run("twin.swapDepths", 20),
    gives(array(call("made.getDepth"), Op.GET_MEMBER(call("getInstanceAtDepth", 20), "_name")), "5,twin"),
    (run("swapDepths", 3), "can't do _root.swapDepths"),
    Op.REMOVE_SPRITE("twin") + run("made.removeMovieClip"),
    gives(joined("twin", "made"), "undefined,undefined"),
    # A triangle in a clip that is twice the size, in `box`.
    assign("art", call("box.createEmptyMovieClip", "art", 1)) + assign("art._xscale", 200) + assign("art._yscale", 200),
    scope(var("art"), run("beginFill", 0xFF0000), run("lineTo", 40, 0), run("lineTo", 0, 40), run("endFill")),
    assign("b", call("art.getBounds", var("_root"))),
    gives(joined("b.xMin", "b.yMin", "b.xMax", "b.yMax"), "30,50,110,130"),
    gives(array(call("art.hitTest", 40, 60, True), call("art.hitTest", 100, 120, True)), "true,false"),
    assign("p", record(x=5, y=5)) + run("art.localToGlobal", var("p")),
    gives(joined("p.x", "p.y"), "40,60"),
    run("createTextField", "label", 30, 10, 20, 100, 40),
    gives(joined("label._x", "label._y", "label._name"), "10,20,label"),
    gives(run("art.clear") + var("art._width"), 0),
]

CLASSES = [
    assign("c", new("Color", var("box"))) + run("c.setTransform", record(ra=50)) + assign("t", call("c.getTransform")),
    gives(array(call("c.getRGB"), var("t.rb"), var("t.ga")), f"{0x80FFFF},128,100"),
    gives(array(run("c.setRGB", 0xFF8000) + var("box.transform.colorTransform.greenOffset")), 128),
    gives(new("Color", "box"), "undefined"),
    assign("tint", var("box.transform.colorTransform")) + assign("tint.RGB", 0x336699),
    gives(joined("tint.blueOffset", "tint.alphaMultiplier", "tint.rgb"), "153,1,undefined"),
    assign("d", new("Date")),
    gives(array(Op.SUBTRACT(call("d.getFullYear"), call("d.getYear")), Op.MODULO(call("d.getTime"), 1000)), "1900,0"),
    gives(array(var("Key.DELETEKEY"), call("Key.isDown", 1000), call("Key.getAscii")), "46,false,undefined"),
    assign("box.onSetFocus", function("", [], trace("focused"))),
    gives(call("Selection.setFocus", "box"), True, after="focused"),
    # The first listener starts a second broadcast, which has to wait for the first to end.
    assign("hub", record()) + run("AsBroadcaster.initialize", var("hub")),
    assign("first", record(ping=function("", [], run("hub.broadcastMessage", "pong", "a", "b")))),
    assign("second", record(ping=function("", [], trace("ping")), pong=function("", ["p", "q"], trace(joined("p", "q"))))),
    *(run("hub.addListener", var(name)) for name in ["first", "second", "second"]),
    (run("hub.broadcastMessage", "ping"), "ping\na,b"),
    gives(run("hub.removeListener", var("first")) + var("hub._listeners.length"), 1),
]

SCRIPTS = {
    "operators": OPERATORS,
    "strings": STRINGS,
    "functions": FUNCTIONS,
    "objects": OBJECTS,
    "clips": CLIPS,
    "classes": CLASSES,
}


def buttons() -> bytes:
    """`two` at (200, 0) is 20 wide, but 40 while it is down; `one` is at (300, 0) and `events` at (400, 0)."""
    records = [ButtonRecord(State.UP | State.OVER | State.HIT_TEST, BOX), ButtonRecord(State.DOWN, BAR)]
    handlers = {on: trace(on.name.lower()) for on in On} | {on_key(14): trace("up key")}
    events = {
        CLIP_LOAD: trace(add("load ", var("_name"))),
        CLIP_UNLOAD: trace("unload"),
        CLIP_RELEASE: run("_parent.strip.gotoAndStop", "third"),
        CLIP_RELEASE_OUTSIDE: trace("outside"),
    }
    return stage(
        define_rectangle(BAR, 40, 20),
        define_button2(10, [*records, ButtonRecord(State.UP, 99)], handlers),
        define_button(11, [ButtonRecord(State.HIT_TEST, SQUARE)], Op.GET_URL(data=string("FSCommand:buy") + string("car"))),
        place(3, 10, Matrix(200, 0), name="two"),
        place(4, 11, Matrix(300, 0), name="one"),
        place(5, BOX, Matrix(400, 0), name="events", clip_actions=events),
        do_action(run("strip.stop"), assign("one.onPress", function("", [], trace(var("this._name"))))),
    )


def timed() -> bytes:
    tick = function("tick", ["a", "b"], trace(joined("a", "b")), run("clearInterval", var("id")))
    return stage(
        swf.do_init_action(BOX, function("Crate", [], trace("constructed")), run("Object.registerClass", "Box", var("Crate"))),
        do_action(
            run("strip.stop"),
            tick,
            assign("id", call("setInterval", var("tick"), 1500, 1, 2)),
            assign("box.beat", function("", [], trace("beat"))),
            run("setInterval", var("box"), "beat", 0),
        ),
    )


def sounds() -> bytes:
    pcm16 = 0x32
    return stage(
        swf.tag(14, u16(SOUND), struct.pack("<BI", pcm16, 1), bytes(2)),
        swf.export_assets({SOUND: "Beep"}),
        define_button(10, [ButtonRecord(State.HIT_TEST, SQUARE)]),
        define_button_sound(10, press=SOUND),
        place(3, 10),
        do_action(
            assign("s", new("Sound")),
            *(run("s.attachSound", name) for name in ["Beep", "Box", "Nothing"]),
            *(run("s.setVolume", volume) for volume in [150, 40]),
            run("s.start", 5, 3),
            *(run("s.loadSound", name, False) for name in ["/a.wav", "/b.wav"]),
            trace(var("s.position")),
            Op.STOP_SOUNDS(),
        ),
    )


HOSTILE = {
    "endless-loop": do_action(jump(-5)),
    "endless-recursion": do_action(function("f", [], run("f"), run("f")), run("f")),
    "calls-own-frame": do_action(Op.CALL(1)),
    "doubling-string": do_action(assign("s", "x"), loop(True, assign("s", add(var("s"), var("s"))))),
    "growing-stack": do_action(loop(True, Op.PUSH(data=b"\3" * 30000))),
    "endless-broadcast": do_action(
        run("AsBroadcaster.initialize", var("box")),
        assign("box.echo", function("", [], run("this.broadcastMessage", "echo"))),
        run("box.addListener", var("box")),
        run("box.echo"),
    ),
    "jump-before-start": do_action(jump(-100)),
    "branch-past-end": do_action(Op.IF(True, data=u16(100))),
    "too-many-arguments": do_action(Op.CALL_FUNCTION(2**31 - 1, "isNaN"), Op.INIT_OBJECT(2**31 - 1), Op.INIT_ARRAY(-1)),
    "far-register": do_action(function2("f", {}, register(200), registers=1), run("f")),
    "forged-literal": do_action(Op.PUSH(data=b"\x0a\xff\xff")),
    "short-pool": do_action(Op.CONSTANT_POOL(data=u16(500) + b"a\0b")),
    "second-pool": do_action(constant_pool("a"), constant_pool("b")),
    "button-in-itself": define_button(10, [ButtonRecord(State.UP, 10)]) + place(3, 10),
}


def write(out: Path) -> None:
    (out / "scripts").mkdir(exist_ok=True)
    for name, steps in SCRIPTS.items():
        code = (step if isinstance(step, bytes) else step[0] for step in steps)
        (out / "scripts" / f"{name}.swf").write_bytes(stage(do_action(*code)))
        (out / "scripts" / f"{name}.log").write_text("".join(f"{s[1]}\n" for s in steps if isinstance(s, tuple)))

    movies = {"buttons": buttons(), "timed": timed(), "sounds": sounds()}
    movies |= {name: stage(tags, do_action(trace("survived"))) for name, tags in HOSTILE.items()}
    movies["bare-actions"] = stage(*(do_action(swf.action(code)) for code in range(256)), do_action(trace("survived")))
    for name, data in movies.items():
        (out / f"{name}.swf").write_bytes(data)
