"""The link step: fits the Haxe compiler's movie to the player, or says what in it the player cannot run."""

import struct

from Tools.menus import abc, container
from Tools.menus.code import Code, UnknownOpcode, assemble, disassemble, op
from Tools.menus.lowering import Activation, Unsupported, lower

_BUILT_IN = {
    "": "Class Object Function Error String Number int uint Boolean Array Math trace isNaN",
    "flash.events.": "EventPhase Event MouseEvent KeyboardEvent TimerEvent EventDispatcher NetStatusEvent FocusEvent",
    "flash.display.": "FrameLabel DisplayObject DisplayObjectContainer Sprite MovieClip Loader LoaderInfo StageAlign "
    "Stage BitmapDataChannel BitmapData Bitmap",
    "flash.text.": "StyleSheet TextField",
    "flash.utils.": "Timer Dictionary getTimer setInterval clearInterval setTimeout clearTimeout getDefinitionByName "
    "getQualifiedClassName",
    "flash.net.": "URLRequest NetConnection",
    "flash.geom.": "Rectangle Point ColorTransform Matrix Transform",
    "flash.filters.": "BitmapFilter BlurFilter ColorMatrixFilter DisplacementMapFilter",
    "flash.media.": "Video",
    "cvuic.extensions.": "Model3D ParticleSystem Model3DEvent",
}
PLAYER_GLOBALS = frozenset(package + name for package, names in _BUILT_IN.items() for name in names.split())

#: The most that a rewritten instruction adds to the operand stack.
_EXTRA_STACK = 3

Piece = tuple[abc.Body, Code]
"""Code, and the body whose registers and activation it uses."""


class LinkError(Exception):
    """Has a line for each thing that the player cannot run, naming the method."""


class _Linker:
    def __init__(self, unit: abc.Unit):
        self.unit = unit
        self.classes = {unit.qualified_name_of(record.name): record for record in unit.classes}
        self.static_code: dict[str, list[Piece]] = {name: [] for name in self.classes}
        self.bodies: dict[int, abc.Body] = {}
        self.errors: list[str] = []

    def link(self, start_up_class: str) -> None:
        """Only the last script runs, so what the others do moves into the classes' own initialisers."""
        for script in self.unit.scripts:
            self._collect_script_statics(script)
        start_up = self._collect_start_up_statics(self.classes[start_up_class])
        for name, record in self.classes.items():
            self._link_class(name, record)
        entry = self.unit.add_method(abc.Method())
        self._link_pieces("main", entry, [start_up], [])
        self.unit.scripts = [abc.Script(entry)]

        if self.errors:
            raise LinkError("\n".join(dict.fromkeys(self.errors)))
        for index, method in enumerate(self.unit.methods):
            method.body = self.bodies.get(index)

    def _read(self, where: str, index: int) -> Piece:
        method = self.unit.methods[index]
        if method.flags & (abc.NEEDS_ARGUMENTS | abc.NEEDS_REST):
            self.errors.append(f"{where}: a variable number of arguments")
        if method.body.exceptions:
            self.errors.append(f"{where}: try and catch")
            return method.body, []
        try:
            return method.body, disassemble(method.body.code)
        except UnknownOpcode as error:
            self.errors.append(f"{where}: {error}")
            return method.body, []

    @staticmethod
    def _part(body: abc.Body, code: Code) -> Piece:
        """Some statements of a method, with the activation that they may need."""
        return body, [op("newactivation"), op("pushscope"), *code] if body.traits else code

    def _collect_script_statics(self, script: abc.Script) -> None:
        """A script makes its class, stores it, and then sets the static variables that depend on nothing else."""
        name = self.unit.qualified_name_of(script.traits[0].name)
        body, code = self._read(f"{name}.<statics>", script.initialiser)
        names = [item.name for item in code]
        if "newclass" in names:
            stored = names.index("initproperty", names.index("newclass"))
            self.static_code[name].append(self._part(body, code[stored + 1 : -1]))

    def _collect_start_up_statics(self, record: abc.Class) -> Piece:
        """The start-up class sets the other static variables, in one guarded block per class. Returns the rest."""
        body, code = self._read("<statics>", record.traits.pop().index)
        rest: Code = []
        while code:
            if not self._starts_static_block(code):
                rest.append(code.pop(0))
                continue
            end = code.index(code[2].targets[0]) + 1
            self.static_code[self.unit.qualified_name_of(code[0].operands[0])].append(self._part(body, code[:end]))
            del code[:end]
        return body, rest[:-1]

    def _starts_static_block(self, code: Code) -> bool:
        is_guard = [item.name for item in code[:3]] == ["getlex", "getproperty", "iftrue"]
        return is_guard and self.unit.name_of(code[1].operands[0]) == "init__"

    def _link_class(self, name: str, record: abc.Class) -> None:
        if record.super_name:
            self._check_globals(name, {self.unit.qualified_name_of(record.super_name)})
        self._link_pieces(f"{name}.<statics>", record.initialiser, self.static_code[name], [])
        traits = [trait for trait in record.traits + record.static_traits if trait.is_callable]
        methods = [("new", record.constructor), *((self.unit.name_of(trait.name), trait.index) for trait in traits)]
        for method_name, index in methods:
            where = f"{name}.{method_name}"
            for accessed in sorted(self._link_method(where, index, [])):
                if accessed != method_name:
                    self.errors.append(f"{where}: super.{accessed} outside the method that overrides it")
                elif not self._inherits(record, accessed):
                    self.errors.append(f"{where}: super.{accessed} of a built-in class")

    def _inherits(self, record: abc.Class, method_name: str) -> bool:
        while record := self.classes.get(self.unit.qualified_name_of(record.super_name)):
            if any(self.unit.name_of(trait.name) == method_name for trait in record.traits):
                return True
        return False

    def _link_method(self, where: str, index: int, outer: list[Activation]) -> set[str]:
        """Returns the names that the method reaches through `super`."""
        has_body = self.unit.methods[index].body
        return self._link_pieces(where, index, [self._read(where, index)], outer) if has_body else set()

    def _link_pieces(self, where: str, index: int, pieces: list[Piece], outer: list[Activation]) -> set[str]:
        linked = abc.Body()
        code: Code = []
        super_accesses: set[str] = set()
        for body, piece in pieces:
            try:
                lowered = lower(self.unit, body, piece, outer)
            except Unsupported as error:
                self.errors.append(f"{where}: {error}")
                continue
            self._check_globals(where, lowered.globals)
            for closure in lowered.closures:
                self._link_method(where, closure, lowered.scopes)
            code += lowered.code
            super_accesses |= lowered.super_accesses
            linked.local_count = max(linked.local_count, lowered.local_count)
            linked.max_stack = max(linked.max_stack, body.max_stack + _EXTRA_STACK)
        ends = code and code[-1].name in ("returnvoid", "returnvalue")
        linked.code = assemble(code if ends else [*code, op("returnvoid")])
        self.bodies[index] = linked
        return super_accesses

    def _check_globals(self, where: str, names: set[str]) -> None:
        missing = names - self.classes.keys() - PLAYER_GLOBALS
        self.errors += [f"{where}: the player has no {name}" for name in sorted(missing)]


def _read_symbols(data: bytes) -> dict[int, str]:
    symbols = {}
    position = 2
    while position < len(data):
        end = data.index(0, position + 2)
        symbols[struct.unpack_from("<H", data, position)[0]] = data[position + 2 : end].decode()
        position = end + 1
    return symbols


def _write_symbols(symbols: dict[int, str]) -> bytes:
    entries = (struct.pack("<H", character) + name.encode() + b"\0" for character, name in symbols.items())
    return struct.pack("<H", len(symbols)) + b"".join(entries)


def link(swf: bytes, root_class: str | None) -> bytes:
    """`root_class` becomes the class of the root clip; without one the root is a plain clip."""
    movie = container.read(swf)
    code_tag, symbol_tag = movie.find(container.DO_ABC), movie.find(container.SYMBOL_CLASS)
    prefix, byte_code = container.split_abc(code_tag)
    unit = abc.read(byte_code)
    symbols = _read_symbols(symbol_tag.data)

    _Linker(unit).link(start_up_class=symbols.pop(0))

    code_tag.data = prefix + abc.write(unit)
    symbol_tag.data = _write_symbols({**symbols, 0: root_class} if root_class else symbols)
    return container.write(movie)
