"""Byte code units: compiled from Haxe, and assembled by hand where the compiler would not write them."""

import subprocess
from pathlib import Path

from Tools.menus import abc, container, haxe
from Tools.menus.code import Code, Label, assemble, op

SOURCES = Path(__file__).parent / "haxe"


def unit_of(swf: bytes) -> bytes:
    return container.split_abc(container.read(swf).find(container.DO_ABC))[1]


def assembled() -> abc.Unit:
    """The class Cases, with a static method for each case, and a metadata record that the player skips."""
    unit = abc.Unit()
    unit.metadata.append((unit.string("Event"), [(unit.string("name"), unit.string("press"))]))
    record = abc.Class(unit.qname("Cases"), unit.qname("Object"), unit.add_method(abc.Method()), unit.add_method(abc.Method()))
    unit.classes.append(record)

    def case(name: str, code: Code | bytes, exceptions: tuple = ()) -> None:
        body = abc.Body(code if isinstance(code, bytes) else assemble(code), 3, exceptions=list(exceptions))
        method = unit.add_method(abc.Method(body=body))
        record.static_traits.append(abc.Trait(unit.qname(name), abc.TraitType.METHOD, index=method))

    def text(value: str):
        return op("pushstring", unit.string(value))

    def binary(name: str, a, b, operation: str) -> None:
        case(name, [a, b, op(operation), op("returnvalue")])

    binary("moduloZero", op("pushbyte", 5), op("pushbyte", 0), "modulo")
    binary("longLeftShift", op("pushbyte", 1), op("pushbyte", 32), "lshift")
    binary("longRightShift", op("pushbyte", -9), op("pushbyte", 40), "rshift")
    binary("stringOrder", text("9"), text("10"), "lessthan")

    error = unit.qname("Error")
    case("fail", [op("findpropstrict", error), text("flat"), op("constructprop", error, 1), op("throw")])
    guarded = assemble([op("getlocal", 0), op("callproperty", unit.qname("fail"), 0), op("returnvalue")])
    handler = assemble([op("getproperty", unit.qname("message")), op("returnvalue")])
    span = (0, len(guarded), len(guarded))
    case("catches", guarded + handler, [(*span, unit.qname("Array"), 0), (*span, error, 0)])
    case("missesOtherType", guarded + handler, [(*span, unit.qname("Array"), 0)])

    case("casts", [op("findpropstrict", error), op("pushbyte", 1), op("callproperty", error, 1), op("returnvalue")])
    case("skipsTypeArguments", [op("pushbyte", 5), op("applytype", 0x26), op("returnvalue")])
    case("findsInScope", [text("x"), op("pushbyte", 4), op("newobject", 1), op("pushscope"), op("getlex", unit.qname("x")), op("returnvalue")])

    loop, test = Label(), Label()
    made = [text("a"), op("pushbyte", 1), text("b"), op("pushbyte", 20), op("newobject", 2), op("setlocal", 1)]
    start = [op("pushbyte", 0), op("setlocal", 2), op("pushbyte", 0), op("jump", test)]
    step = [loop, op("getlocal", 1), op("getlocal", 2), op("nextvalue"), op("add")]
    case("sumsMembers", [*made, *start, *step, test, op("hasnext2", 1, 2), op("iftrue", loop), op("returnvalue")])

    for name, code in {
        "underflow": [op("pop")],
        "badRegister": [op("getlocal", 900)],
        "badString": [op("pushstring", 9000)],
        "badName": [op("getlex", 9000)],
        "badSlot": [op("newactivation"), op("getslot", 32)],
        "badScope": [op("getscopeobject", 3)],
        "badArgumentCount": [op("call", 0x7FFFFFFF)],
        "overflow": [loop, op("pushnull"), op("jump", loop)],
        "unknownOpcode": [op("pushnull"), op("typeof")],
    }.items():
        case(name, [*code, op("pushtrue"), op("returnvalue")])
    case("badBranch", bytes([0x10, 0x00, 0x00, 0xF0]))
    return unit


def write(out: Path) -> None:
    language = unit_of(haxe.compile_program("Language", [SOURCES]))
    (out / "language.abc").write_bytes(language)
    (out / "language-sized.abc").write_bytes(abc.write(abc.read(language), sized=True))
    interpreted = subprocess.run(["haxe", "-cp", SOURCES, "--main", "Language", "--interp"], stdout=subprocess.PIPE, check=True)
    (out / "language.txt").write_bytes(interpreted.stdout)
    (out / "panel.abc").write_bytes(unit_of(haxe.compile_movie("Panel", [SOURCES])))
    (out / "cases.abc").write_bytes(abc.write(assembled()))
