"""Every bundled car and the car effects as loose files, and the list of their model names; in career/, the
bundled game data with the cars' physics files beside it."""

from pathlib import Path

from Tools.recipes import cars, game_data


def write(out: Path) -> None:
    for job in cars.jobs():
        for path, contents in job.make(*job.args).items():
            (out / Path(path).name).write_bytes(contents)
    (out / "cars.txt").write_text("\n".join(path.stem for path in cars.descriptions()))

    career = out / "career"
    career.mkdir()
    (career / "gamedata.lvc").write_bytes(game_data.make()["data/other.cvk/gamedata.lvc"])
    for physics in out.glob("*.car"):
        (career / physics.name).write_bytes(physics.read_bytes())
