import struct
import tempfile
import unittest
import zlib
from itertools import cycle
from dataclasses import dataclass, field
from pathlib import Path

from Tools import description
from Tools.build import DataRoot
from Tools.job import ContentError, Job


def copy(source: Path, output: str) -> dict[str, bytes]:
    if source.read_bytes() == b"wrong":
        raise ContentError(source, "text", "is wrong")
    return {output: source.read_bytes()}


def look_for(source: Path, archive: Path, output: str) -> dict[str, bytes]:
    """The source's text, and whether the archive was there while the job ran."""
    return {output: source.read_bytes() + (b" beside the archive" if archive.exists() else b" alone")}


class FolderTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))


class DataBuildTest(FolderTest):
    def job(self, name: str, text: str, output: str) -> Job:
        source = self.folder / name
        source.write_text(text)
        return Job(name, copy, (source, output), [source])

    def test_runs_only_what_changed_and_removes_what_is_no_longer_made(self):
        data = DataRoot(self.folder / "root")
        a, b = self.job("a", "one", "data/a.txt"), self.job("b", "two", "b.txt")
        self.assertEqual(data.update([a, b]), ["a", "b"])
        self.assertEqual(data.update([a, b]), [])
        self.assertEqual(data.update([self.job("a", "three", "data/a.txt"), b]), ["a"])
        self.assertEqual((data.root / "data/a.txt").read_text(), "three")
        (data.root / "b.txt").unlink()
        self.assertEqual(data.update([b]), ["b"])
        self.assertFalse((data.root / "data/a.txt").exists())

    def test_an_output_is_replaced_whole_so_that_a_running_game_keeps_reading_the_old_file(self):
        data = DataRoot(self.folder / "root")
        self.assertEqual(data.update([self.job("a", "one", "data/a.txt")]), ["a"])
        with (data.root / "data/a.txt").open("rb") as held:
            self.assertEqual(data.update([self.job("a", "a longer text", "data/a.txt")]), ["a"])
            self.assertEqual(held.read(), b"one")
        self.assertEqual((data.root / "data/a.txt").read_text(), "a longer text")
        self.assertEqual([path.name for path in (data.root / "data").iterdir()], ["a.txt"])

    def test_an_archive_stays_in_place_until_the_entries_that_changed_replace_it(self):
        data = DataRoot(self.folder / "root")
        archive = data.root / "data/a.cvk"
        source = self.folder / "a"

        def entry(text: str) -> Job:
            source.write_text(text)
            return Job("a", look_for, (source, archive, "data/a.cvk/a.txt"), [source])

        kept = self.job("b", "kept", "data/a.cvk/b.txt")
        self.assertEqual(data.update([entry("one"), kept]), ["a", "b"])
        self.assertEqual(data.update([entry("two"), kept]), ["a"])
        self.assertIn(b"two beside the archive", archive.read_bytes())
        self.assertIn(b"kept", archive.read_bytes())
        self.assertEqual(data.update([]), [])
        self.assertFalse(archive.exists(), "an archive left with no entries is removed")

    def test_a_failed_job_is_reported_and_runs_again_alone(self):
        data = DataRoot(self.folder / "root")
        good = self.job("good", "fine", "good.txt")
        with self.assertRaisesRegex(ContentError, "bad: text: is wrong"):
            data.update([self.job("bad", "wrong", "bad.txt"), good])
        self.assertEqual(data.update([self.job("bad", "mended", "bad.txt"), good]), ["bad"])

    def test_an_archive_made_whole_cannot_also_be_given_entries(self):
        data = DataRoot(self.folder / "root")
        whole = self.job("whole", "empty", "data/a.cvk")
        entry = self.job("entry", "one", "data/a.cvk/a.txt")
        self.assertEqual(data.update([whole]), ["whole"])
        with self.assertRaisesRegex(ContentError, "data/a.cvk: made whole by whole and given entries by entry"):
            data.update([whole, entry])

    def test_textures_are_packed_deflated_and_the_rest_stored(self):
        data = DataRoot(self.folder / "root")
        picture = bytes(range(256)) * 64
        (self.folder / "picture").write_bytes(picture)
        source = self.folder / "picture"
        data.update([Job(folder, copy, (source, f"{folder}/a.cvk/a.tga"), []) for folder in ("tex_pvx", "data")])

        textures = (data.root / "tex_pvx/a.cvk").read_bytes()
        self.assertEqual(textures[:2], b"SB")
        (length,) = struct.unpack_from("<H", textures, 2)
        key = f"speedhall2:{length}".encode()
        header = bytes(byte ^ mask for byte, mask in zip(textures[4 : 4 + length], cycle(key)))
        method, packed_size, size = struct.unpack_from("<H", header, 4)[0], *struct.unpack_from("<2I", header, 14)
        self.assertEqual((method, header[26:], size), (8, b"a.tga", len(picture)))
        self.assertLess(packed_size, len(picture) // 10)
        self.assertEqual(zlib.decompress(textures[4 + length : 4 + length + packed_size], wbits=-15), picture)

        stored = (data.root / "data/a.cvk").read_bytes()
        self.assertIn(picture, stored)

    def test_archives_packed_in_another_layout_are_packed_anew(self):
        data = DataRoot(self.folder / "root")
        job = self.job("entry", "one", "tex_pvx/a.cvk/a.tga")
        data.update([job])
        packed = (data.root / "tex_pvx/a.cvk").read_bytes()
        (data.root / "tex_pvx/a.cvk").write_bytes(b"old layout")
        data.update([job])
        self.assertEqual((data.root / "tex_pvx/a.cvk").read_bytes(), b"old layout", "the same layout is kept")
        data.layout.write_text("stored")
        self.assertEqual(data.update([job]), [])
        self.assertEqual((data.root / "tex_pvx/a.cvk").read_bytes(), packed)


@dataclass
class Corner:
    radius: float

    def __post_init__(self):
        description.require(self.radius > 0, "radius", "must be positive")


@dataclass
class Circuit:
    name: str
    corners: list[Corner] = field(default_factory=list)


class DescriptionTest(FolderTest):
    def load(self, text: str) -> Circuit:
        (self.folder / "ring.toml").write_text(text)
        return description.load(self.folder / "ring.toml", Circuit)

    def test_reads_nested_tables(self):
        self.assertEqual(self.load('name = "Ring"\ncorners = [{radius = 30}]'), Circuit("Ring", [Corner(30.0)]))

    def test_names_the_file_and_field_of_a_mistake(self):
        for text, message in [
            ("", "name: missing"),
            ("name = 3", "name: expected str"),
            ('name = "a"\nlaps = 3', "laps: unknown field"),
            ('name = "a"\ncorners = [{radius = 1}, {radius = -1}]', "corners[1].radius: must be positive"),
        ]:
            with self.subTest(text), self.assertRaises(ContentError) as caught:
                self.load(text)
            self.assertEqual(str(caught.exception), f"{self.folder / 'ring.toml'}: {message}")
