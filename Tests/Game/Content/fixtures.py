"""Every bundled car and the car effects as loose files, and the list of their model names."""

from pathlib import Path

from Tools.recipes import cars


def write(out: Path) -> None:
    for job in cars.jobs():
        for path, contents in job.make(*job.args).items():
            (out / Path(path).name).write_bytes(contents)
    (out / "cars.txt").write_text("\n".join(path.stem for path in cars.descriptions()))
