"""Generates the game data: runs the jobs of Tools/recipes that are out of date, then packs the archives.

usage: python3 -m Tools.build DATA_ROOT [JOB_PATTERN...]
"""

import ast
import functools
import hashlib
import importlib
import json
import os
import pkgutil
import sys
from collections import defaultdict
from collections.abc import Iterable, Iterator
from concurrent.futures import ProcessPoolExecutor
from fnmatch import fnmatch
from pathlib import Path

from Tools import recipes
from Tools.job import PROJECT, ContentError, Job

ARCHIVE_SUFFIX = ".cvk"
TEXTURE_FOLDER = "tex_pvx"
# How pack_archive lays archives out; a change to it must change this, so that archives packed before are packed anew.
ARCHIVE_LAYOUT = "textures deflated"


def all_jobs() -> list[Job]:
    modules = (module.name for module in pkgutil.iter_modules(recipes.__path__, f"{recipes.__name__}."))
    return [job for module in modules for job in importlib.import_module(module).jobs()]


def module_file(module: str) -> Path | None:
    """The source of one of the project's own modules."""
    base = PROJECT.joinpath(*module.split("."))
    return next((path for path in (base.with_suffix(".py"), base / "__init__.py") if path.is_file()), None)


@functools.cache
def imported_files(source: Path) -> set[Path]:
    """The project's modules that a source file imports directly."""
    package = source.relative_to(PROJECT).parts
    names = []
    for node in ast.walk(ast.parse(source.read_text())):
        if isinstance(node, ast.Import):
            names += [alias.name for alias in node.names]
        elif isinstance(node, ast.ImportFrom):
            parent = ".".join(filter(None, [*(package[: -node.level] if node.level else ()), node.module]))
            names += [parent, *(f"{parent}.{alias.name}" for alias in node.names)]
    return set(filter(None, map(module_file, names)))


def sources_of(job: Job) -> set[Path]:
    """Every file that a job's result depends on."""
    found: set[Path] = set()
    pending = set(filter(None, [module_file(job.make.__module__)]))
    while pending:
        found |= pending
        pending = {path for source in pending for path in imported_files(source)} - found
    for path in job.inputs:
        found |= {file for file in path.rglob("*") if file.is_file()} if path.is_dir() else {path}
    return found


def fingerprint(job: Job) -> str:
    digest = hashlib.sha256(repr(job.args).encode())
    for path in sorted(sources_of(job)):
        digest.update(path.name.encode() + hashlib.sha256(path.read_bytes()).digest())
    return digest.hexdigest()


def split_entry(path: str) -> tuple[str | None, str]:
    """The archive that holds an output and its name there, or None and the path for a loose file."""
    archive, separator, entry = path.partition(ARCHIVE_SUFFIX + "/")
    return (archive + ARCHIVE_SUFFIX, entry) if separator else (None, path)


def pack_archive(archive: str, entries: dict[str, bytes]) -> bytes:
    """Textures go into a deflated scrambled zip, since they shrink to a third or less and are read whole; the rest
    into a custom pak, which the game reads in place."""
    from Tools.formats import cvk

    if archive.startswith(TEXTURE_FOLDER + "/"):
        return cvk.pack_scrambled(entries, deflate=True)
    return cvk.pack(entries)


def write(path: Path, contents: bytes) -> None:
    """Writes a file beside the old one and then puts it in its place, so that a game still running on the old data
    goes on reading the old file whole: the index that it holds of an archive rewritten in place would point into
    the new one's bytes."""
    path.parent.mkdir(parents=True, exist_ok=True)
    written = path.with_name(path.name + ".part")
    written.write_bytes(contents)
    os.replace(written, path)


class DataRoot:
    """The generated files, with a work folder beside them for archive entries and the record of finished jobs."""

    def __init__(self, root: Path):
        self.root = root
        self.work = root.with_name(root.name + "-work")
        self.record = self.work / "jobs.json"
        self.layout = self.work / "archive-layout"

    def location(self, output: str) -> Path:
        return (self.work if split_entry(output)[0] else self.root) / output

    def update(self, jobs: list[Job], patterns: Iterable[str] = ("*",)) -> list[str]:
        """Brings the files of the jobs that match up to date, and returns the names of those that ran."""
        done = json.loads(self.record.read_text()) if self.record.exists() else {}
        wanted = {job.name: fingerprint(job) for job in jobs if any(fnmatch(job.name, p) for p in patterns)}
        stale = [job for job in jobs if job.name in wanted and not self._is_current(done.get(job.name), wanted[job.name])]
        retired = done.keys() - {job.name for job in jobs}

        outdated = [output for name in retired | {job.name for job in stale} for output in done.pop(name, {}).get("outputs", ())]
        # An archive whose entries change stays in place until its successor replaces it, so that a game running on
        # the data meanwhile finds every file that it opens.
        repacked = {archive for output in outdated if (archive := split_entry(output)[0])}
        for output in outdated:
            self._remove(output)
        try:
            for job, outputs in self._run_all(stale):
                done[job.name] = {"fingerprint": wanted[job.name], "outputs": outputs}
                repacked |= {archive for output in outputs if (archive := split_entry(output)[0])}
        finally:
            write(self.record, json.dumps(done, indent=1, sort_keys=True).encode())
        repacked |= self._archives_of_another_layout(done)
        self._pack_archives(done, repacked)
        write(self.layout, ARCHIVE_LAYOUT.encode())
        return [job.name for job in stale]

    def _is_current(self, record: dict | None, wanted: str) -> bool:
        if record is None or record["fingerprint"] != wanted:
            return False
        return all(self.location(output).exists() for output in record["outputs"])

    def _remove(self, output: str) -> None:
        """Removes an output; an archive that holds it is packed anew by the caller."""
        self.location(output).unlink(missing_ok=True)

    def _run(self, job: Job) -> list[str]:
        files = job.make(*job.args)
        for output, contents in files.items():
            self._remove(output)
            write(self.location(output), contents)
        return sorted(files)

    def _run_all(self, jobs: list[Job]) -> Iterator[tuple[Job, list[str]]]:
        """Yields the jobs that succeed with their outputs, then raises the first failure."""
        with ProcessPoolExecutor() as pool:
            runs = [(job, pool.submit(self._run, job)) for job in jobs]
            yield from ((job, run.result()) for job, run in runs if not run.exception())
        for _, run in runs:
            run.result()

    def _archives_of_another_layout(self, done: dict) -> set[str]:
        if self.layout.exists() and self.layout.read_text() == ARCHIVE_LAYOUT:
            return set()
        return {archive for record in done.values() for output in record["outputs"] if (archive := split_entry(output)[0])}

    def _pack_archives(self, done: dict, repacked: set[str]) -> None:
        """Packs the archives that are missing or whose entries changed; one left with no entries is removed."""
        makers: dict[str, str] = {}
        archives: dict[str, dict[str, Path]] = defaultdict(dict)
        for name, record in sorted(done.items()):
            for output in record["outputs"]:
                if makers.setdefault(output, name) != name:
                    raise ContentError(output, "", f"made by both {makers[output]} and {name}")
                archive, entry = split_entry(output)
                if archive and (archive in repacked or not (self.root / archive).exists()):
                    archives[archive][entry] = self.location(output)
        for output, name in makers.items():
            archive = split_entry(output)[0]
            if archive in makers:
                raise ContentError(archive, "", f"made whole by {makers[archive]} and given entries by {name}")
        for archive, entries in archives.items():
            contents = {entry: entries[entry].read_bytes() for entry in sorted(entries)}
            write(self.root / archive, pack_archive(archive, contents))
        for archive in repacked - archives.keys() - makers.keys():
            (self.root / archive).unlink(missing_ok=True)


def main(arguments: list[str]) -> int:
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        ran = DataRoot(Path(arguments[0]).absolute()).update(all_jobs(), arguments[1:] or ["*"])
    except ContentError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    if ran:
        print("Generated", ", ".join(ran))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
