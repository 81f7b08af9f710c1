"""Assembles ActionScript 1/2 byte code, and writes the buttons that carry it.

Code is `bytes`. Where an operand is expected, code stands for the value that it leaves on the stack, and anything else
is pushed as a constant.
"""

import struct
from dataclasses import dataclass
from enum import IntEnum, IntFlag
from typing import Mapping, Sequence

from Tools.formats.swf import ColorTransform, Matrix, action, string, tag, u16


class Op(IntEnum):
    """Calling one gives its operands, the lowest first, and then the action: `Op.ADD(1, 2)`."""

    END = 0x00
    NEXT_FRAME = 0x04
    PREVIOUS_FRAME = 0x05
    PLAY = 0x06
    STOP = 0x07
    TOGGLE_QUALITY = 0x08
    STOP_SOUNDS = 0x09
    ADD = 0x0A
    SUBTRACT = 0x0B
    MULTIPLY = 0x0C
    DIVIDE = 0x0D
    EQUALS = 0x0E
    LESS = 0x0F
    AND = 0x10
    OR = 0x11
    NOT = 0x12
    STRING_EQUALS = 0x13
    STRING_LENGTH = 0x14
    STRING_EXTRACT = 0x15
    POP = 0x17
    TO_INTEGER = 0x18
    GET_VARIABLE = 0x1C
    SET_VARIABLE = 0x1D
    SET_TARGET2 = 0x20
    STRING_ADD = 0x21
    GET_PROPERTY = 0x22
    SET_PROPERTY = 0x23
    CLONE_SPRITE = 0x24
    REMOVE_SPRITE = 0x25
    TRACE = 0x26
    START_DRAG = 0x27
    END_DRAG = 0x28
    STRING_LESS = 0x29
    THROW = 0x2A
    CAST_OP = 0x2B
    IMPLEMENTS_OP = 0x2C
    RANDOM_NUMBER = 0x30
    MB_STRING_LENGTH = 0x31
    CHAR_TO_ASCII = 0x32
    ASCII_TO_CHAR = 0x33
    GET_TIME = 0x34
    MB_STRING_EXTRACT = 0x35
    MB_ASCII_TO_CHAR = 0x37
    DELETE = 0x3A
    DELETE2 = 0x3B
    DEFINE_LOCAL = 0x3C
    CALL_FUNCTION = 0x3D
    RETURN = 0x3E
    MODULO = 0x3F
    NEW_OBJECT = 0x40
    DEFINE_LOCAL2 = 0x41
    INIT_ARRAY = 0x42
    INIT_OBJECT = 0x43
    TYPE_OF = 0x44
    TARGET_PATH = 0x45
    ENUMERATE = 0x46
    ADD2 = 0x47
    LESS2 = 0x48
    EQUALS2 = 0x49
    TO_NUMBER = 0x4A
    TO_STRING = 0x4B
    PUSH_DUPLICATE = 0x4C
    STACK_SWAP = 0x4D
    GET_MEMBER = 0x4E
    SET_MEMBER = 0x4F
    INCREMENT = 0x50
    DECREMENT = 0x51
    CALL_METHOD = 0x52
    NEW_METHOD = 0x53
    INSTANCE_OF = 0x54
    ENUMERATE2 = 0x55
    BIT_AND = 0x60
    BIT_OR = 0x61
    BIT_XOR = 0x62
    BIT_LSHIFT = 0x63
    BIT_RSHIFT = 0x64
    BIT_URSHIFT = 0x65
    STRICT_EQUALS = 0x66
    GREATER = 0x67
    STRING_GREATER = 0x68
    EXTENDS = 0x69
    GOTO_FRAME = 0x81
    GET_URL = 0x83
    STORE_REGISTER = 0x87
    CONSTANT_POOL = 0x88
    WAIT_FOR_FRAME = 0x8A
    SET_TARGET = 0x8B
    GOTO_LABEL = 0x8C
    WAIT_FOR_FRAME2 = 0x8D
    DEFINE_FUNCTION2 = 0x8E
    TRY = 0x8F
    WITH = 0x94
    PUSH = 0x96
    JUMP = 0x99
    GET_URL2 = 0x9A
    DEFINE_FUNCTION = 0x9B
    IF = 0x9D
    CALL = 0x9E
    GOTO_FRAME2 = 0x9F

    def __call__(self, *operands: "Operand", data: bytes = b"") -> bytes:
        return b"".join(map(push, operands)) + action(self, data)


Operand = bytes | str | bool | int | float | None

UNDEFINED = action(Op.PUSH, b"\x03")
_BRANCH_SIZE = 5


def push(value: Operand) -> bytes:
    match value:
        case bytes():
            return value
        case str():
            data = b"\x00" + string(value)
        case None:
            data = b"\x02"
        case bool():
            data = bytes([5, value])
        case int() if -(2**31) <= value < 2**31:
            data = struct.pack("<Bi", 7, value)
        case _:
            words = struct.pack("<d", value)
            data = b"\x06" + words[4:] + words[:4]
    return action(Op.PUSH, data)


def register(number: int) -> bytes:
    return Op.PUSH(data=bytes([4, number]))


def constant_pool(*texts: str) -> bytes:
    return Op.CONSTANT_POOL(data=u16(len(texts)) + b"".join(map(string, texts)))


def constant(index: int) -> bytes:
    return Op.PUSH(data=bytes([8, index]) if index < 256 else b"\x09" + u16(index))


def var(path: str) -> bytes:
    """A variable and its members, as "a.b.c"."""
    name, *members = path.split(".")
    return Op.GET_VARIABLE(name) + b"".join(map(Op.GET_MEMBER, members))


def assign(path: str, value: Operand) -> bytes:
    owner, _, name = path.rpartition(".")
    return Op.SET_MEMBER(var(owner), name, value) if owner else Op.SET_VARIABLE(name, value)


def _listed(values: Sequence[Operand]) -> tuple[Operand, ...]:
    return *reversed(values), len(values)


def _invoke(on_variable: Op, on_member: Op, path: str, arguments: Sequence[Operand]) -> bytes:
    owner, _, name = path.rpartition(".")
    return on_member(*_listed(arguments), var(owner), name) if owner else on_variable(*_listed(arguments), name)


def call(path: str, *arguments: Operand) -> bytes:
    """Leaves the result on the stack."""
    return _invoke(Op.CALL_FUNCTION, Op.CALL_METHOD, path, arguments)


def run(path: str, *arguments: Operand) -> bytes:
    """A call as a statement."""
    return Op.POP(call(path, *arguments))


def new(path: str, *arguments: Operand) -> bytes:
    return _invoke(Op.NEW_OBJECT, Op.NEW_METHOD, path, arguments)


def array(*elements: Operand) -> bytes:
    return Op.INIT_ARRAY(*_listed(elements))


def record(**members: Operand) -> bytes:
    """An object literal."""
    return Op.INIT_OBJECT(*(operand for pair in members.items() for operand in pair), len(members))


def jump(offset: int) -> bytes:
    """The offset counts from the end of the jump."""
    return Op.JUMP(data=struct.pack("<h", offset))


def when(condition: Operand, then: bytes, otherwise: bytes = b"") -> bytes:
    otherwise += jump(len(then))
    return Op.IF(condition, data=u16(len(otherwise))) + otherwise + then


def loop(condition: Operand, *body: bytes) -> bytes:
    code = b"".join(body)
    code = Op.IF(Op.NOT(condition), data=u16(len(code) + _BRANCH_SIZE)) + code
    return code + jump(-len(code) - _BRANCH_SIZE)


def scope(owner: Operand, *body: bytes) -> bytes:
    """A `with` block."""
    code = b"".join(body)
    return Op.WITH(owner, data=u16(len(code))) + code


def function(name: str, parameters: Sequence[str], *body: bytes) -> bytes:
    """Without a name it is an expression."""
    code = b"".join(body)
    header = string(name) + u16(len(parameters)) + b"".join(map(string, parameters))
    return Op.DEFINE_FUNCTION(data=header + u16(len(code))) + code


def function2(name: str, parameters: Mapping[str, int], *body: bytes, registers: int = 4, flags: int = 0) -> bytes:
    """Each parameter has a register, or 0 to be a variable."""
    code = b"".join(body)
    header = string(name) + struct.pack("<HBH", len(parameters), registers, flags)
    header += b"".join(bytes([number]) + string(parameter) for parameter, number in parameters.items())
    return Op.DEFINE_FUNCTION2(data=header + u16(len(code))) + code


class State(IntFlag):
    UP = 1
    OVER = 2
    DOWN = 4
    HIT_TEST = 8


class On(IntFlag):
    """The transitions that run a button's actions."""

    ROLL_OVER = 0x01
    ROLL_OUT = 0x02
    PRESS = 0x04
    RELEASE = 0x08
    DRAG_OUT = 0x10
    DRAG_OVER = 0x20
    RELEASE_OUTSIDE = 0x40


def on_key(code: int) -> int:
    return code << 9


@dataclass(frozen=True)
class ButtonRecord:
    states: State
    character: int
    depth: int = 1
    matrix: Matrix = Matrix()

    def __bytes__(self) -> bytes:
        return bytes([self.states]) + u16(self.character, self.depth) + bytes(self.matrix)


def define_button(character: int, records: Sequence[ButtonRecord], on_release: bytes = b"") -> bytes:
    return tag(7, u16(character), *map(bytes, records), b"\0", on_release, Op.END())


def define_button2(character: int, records: Sequence[ButtonRecord], handlers: Mapping[int, bytes]) -> bytes:
    """The handlers are by their conditions."""
    blocks = [b"".join(bytes(each) + bytes(ColorTransform()) for each in records) + b"\0"]
    blocks += [u16(conditions) + code + Op.END() for conditions, code in handlers.items()]
    # Each block starts with the distance to the next.
    linked = (u16(len(block) + 2) + block for block in blocks[:-1])
    return tag(34, u16(character), b"\0", *linked, u16(0), blocks[-1])


def define_button_sound(button: int, roll_out: int = 0, roll_over: int = 0, press: int = 0, release: int = 0) -> bytes:
    """Each is the id of a sound to play once, or 0."""
    sounds = (u16(sound) + (b"\0" if sound else b"") for sound in (roll_out, roll_over, press, release))
    return tag(17, u16(button), *sounds)
