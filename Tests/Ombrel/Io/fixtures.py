"""Archives whose entries say where they lie, and the loose files that they were made from."""

import io
import random
import subprocess
import zipfile
from pathlib import Path

from Tools.formats.archives import pack_crc_list, pack_pak, pack_zip


class _Unseekable(io.BytesIO):
    """Makes `zipfile` put each entry's sizes after its data."""

    def seek(self, *_: int) -> int:
        raise OSError


def _zip_with(buffer: io.BytesIO, method: int, entries: dict[str, bytes]) -> bytes:
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data in entries.items():
            archive.writestr(zipfile.ZipInfo(name), data, method)
    return buffer.getvalue()


def _zip64_with(entries: dict[str, bytes]) -> bytes:
    """Python's zip64 local headers, which keep the sizes in their extra field."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data in entries.items():
            with archive.open(name, "w", force_zip64=True) as entry:
                entry.write(data)
    return buffer.getvalue()


def _info_zip(folder: Path, archive: Path, *options: str, comment: bytes = b"") -> None:
    """Info-ZIP's `zip` over the folder's files."""
    command = ["zip", "-q", "-X", "-r", *options, str(archive.resolve()), "."]
    subprocess.run(command, cwd=folder, input=comment, check=True)


def write(out: Path) -> None:
    loose = {
        "textures/Car.png": random.Random(1).randbytes(70_000),
        "text.txt": b"compressible " * 5_000,
        "empty": b"",
        "n" * 56: b"the longest name of a pak",
    }
    small = {"stored.txt": b"stored bytes", "deflated.txt": b"deflated bytes " * 4}
    files = {
        **{f"loose/{name}": data for name, data in loose.items()},
        "stored.zip": pack_zip(loose, stored=loose),
        "deflated.zip": pack_zip(loose),
        "streamed.zip": _zip_with(_Unseekable(), zipfile.ZIP_DEFLATED, loose),
        "all.pak": pack_pak(loose),
        "small.zip": pack_zip(small, stored={"stored.txt"}),
        "small.pak": pack_pak(small),
        "bzip2.zip": _zip_with(io.BytesIO(), zipfile.ZIP_BZIP2, small),
        "first.zip": pack_zip({"who": b"first.zip"}),
        "second.zip": pack_zip({"who": b"second.zip"}),
        "third.pak": pack_pak({"who": b"third.pak"}),
        "fourth/who": b"fourth",
        **{f"key{key}.list": pack_crc_list({"a.bin": b"abc", "b/ü.bin": b"de"}, key) for key in (7, -300, 1_000_003)},
    }
    files.update(
        {
            "python-zip64.zip": _zip64_with(loose),
            "backslashes.zip": _zip_with(io.BytesIO(), zipfile.ZIP_DEFLATED, {"textures\\Car.png": b"car"}),
            "folders.zip": _zip_with(io.BytesIO(), zipfile.ZIP_STORED, {"a/x.txt": b"in a", "b/x.txt": b"in b"}),
        }
    )
    for name, data in files.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        (out / name).write_bytes(data)
    _info_zip(out / "loose", out / "commented.zip", "-z", comment=b"An archive's comment, which ends the file.\n")
    _info_zip(out / "loose", out / "info-zip64.zip", "-fz")
