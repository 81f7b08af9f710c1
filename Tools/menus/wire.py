"""The numbers of the ActionScript 3 byte code format."""

from typing import Callable, Iterable, TypeVar

T = TypeVar("T")


class Reader:
    """A cursor over bytes."""

    def __init__(self, data: bytes):
        self.data = data
        self.position = 0

    def at_end(self) -> bool:
        return self.position >= len(self.data)

    def take(self, count: int) -> bytes:
        self.position += count
        return self.data[self.position - count : self.position]

    def u8(self) -> int:
        return self.take(1)[0]

    def s24(self) -> int:
        return int.from_bytes(self.take(3), "little", signed=True)

    def u30(self) -> int:
        value = 0
        for shift in range(0, 32, 7):
            byte = self.u8()
            value |= (byte & 0x7F) << shift
            if byte < 0x80:
                break
        return value & 0xFFFFFFFF

    def sequence(self, read: Callable[[], T]) -> list[T]:
        """A count, then that many items."""
        return [read() for _ in range(self.u30())]


def u30(*values: int) -> bytes:
    """Seven bits a byte; a negative number as its 32 bits."""
    out = bytearray()
    for value in values:
        value &= 0xFFFFFFFF
        while value >= 0x80:
            out.append(value & 0x7F | 0x80)
            value >>= 7
        out.append(value)
    return bytes(out)


def s24(value: int) -> bytes:
    return value.to_bytes(3, "little", signed=True)


def sized(data: bytes) -> bytes:
    return u30(len(data)) + data


def sequence(items: Iterable[bytes]) -> bytes:
    items = list(items)
    return u30(len(items)) + b"".join(items)
