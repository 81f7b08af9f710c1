"""Method code as a list of instructions and labels, which can be edited without minding offsets."""

from dataclasses import dataclass

from Tools.menus import wire
from Tools.menus.opcodes import BY_CODE, BY_NAME, SHORT_FORM_REGISTERS, SHORT_FORMS


class Label:
    """A place in the code that branches refer to."""

    name = "<label>"


@dataclass(eq=False)
class Instruction:
    """A branch's operand is a Label; those of a switch are the default's, then the cases'."""

    name: str
    operands: tuple = ()

    @property
    def targets(self) -> list[Label]:
        return [operand for operand in self.operands if isinstance(operand, Label)]


Code = list[Instruction | Label]


class UnknownOpcode(ValueError):
    """The code holds a byte that the instruction table lacks."""


def op(name: str, *operands: int | Label) -> Instruction:
    return Instruction(name, operands)


def instructions(code: Code) -> list[Instruction]:
    return [item for item in code if isinstance(item, Instruction)]


def _read_instruction(reader: wire.Reader, labels: dict[int, Label]) -> Instruction:
    start = reader.position
    byte = reader.u8()
    for name, first in SHORT_FORMS.items():
        if 0 <= byte - first < SHORT_FORM_REGISTERS:
            return op(name, byte - first)
    if byte not in BY_CODE:
        raise UnknownOpcode(f"opcode 0x{byte:02X}")

    operands: list[int | Label] = []
    for kind in BY_CODE[byte].operands:
        if kind == "o":
            operands.append(labels.setdefault(reader.s24() + reader.position, Label()))
        elif kind == "s":
            offsets = [reader.s24()] + [reader.s24() for _ in range(reader.u30() + 1)]
            operands += [labels.setdefault(start + offset, Label()) for offset in offsets]
        else:
            operands.append(reader.u8() if kind == "b" else reader.u30())
    return op(BY_CODE[byte].name, *operands)


def disassemble(data: bytes) -> Code:
    reader = wire.Reader(data)
    labels: dict[int, Label] = {}
    placed = {}
    while not reader.at_end():
        position = reader.position
        placed[position] = _read_instruction(reader, labels)
    return [table[position] for position in [*placed, len(data)] for table in (labels, placed) if position in table]


def _encode(instruction: Instruction, start: int, positions: dict[Label, int]) -> bytes:
    name, operands = instruction.name, instruction.operands
    if name in SHORT_FORMS and operands[0] < SHORT_FORM_REGISTERS:
        return bytes([SHORT_FORMS[name] + operands[0]])
    opcode = BY_NAME[name]
    out = bytes([opcode.code])
    offsets = [positions.get(label, 0) - start for label in instruction.targets]
    if opcode.operands == "o":
        return out + wire.s24(offsets[0] - 4)  # from the end of these four bytes
    if opcode.operands == "s":
        return out + wire.s24(offsets[0]) + wire.u30(len(offsets) - 2) + b"".join(map(wire.s24, offsets[1:]))
    for kind, operand in zip(opcode.operands, operands, strict=True):
        out += bytes([operand & 0xFF]) if kind == "b" else wire.u30(operand)
    return out


def assemble(code: Code) -> bytes:
    """No instruction's size depends on an offset, so the first pass places the labels and the second uses them."""
    positions: dict[Label, int] = {}
    for _ in range(2):
        out = bytearray()
        for item in code:
            if isinstance(item, Label):
                positions[item] = len(out)
            else:
                out += _encode(item, len(out), positions)
    return bytes(out)
