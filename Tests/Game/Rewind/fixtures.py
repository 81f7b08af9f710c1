"""Replay files, sound and damaged, for the replay reader."""

import struct
from pathlib import Path

from Tools.formats import replay as rep


def race() -> rep.Replay:
    """Two cars driving along x at 20 and 10 m/s, a frame every 250 ms for 1.5 s, and two events."""
    cars = [rep.CarInfo(car_id=7, stages=(1, 2, 3, 4), race_mod=True, render_flags=bytes(range(21))),
            rep.CarInfo(car_id=3)]
    frames = []
    for i in range(7):
        t = 250 * i
        states = [rep.CarState(time_ms=t, position=(speed * t / 1000, 0.5, -4.0 * k), gear=1 + i // 3,
                               engine_rpm=1000.0 + i)
                  for k, speed in enumerate((20.0, 10.0))]
        frames.append(rep.Frame(t, rep.CameraState(position=(0.0, 3.0, float(i)), fov=0.9), states))
    events = [rep.Event(sequence=0, kind=1234, payload=(1, 2, 3, 4, 5, 6), sender=1, time_ms=400),
              rep.Event(sequence=1, kind=2345, sender=0, time_ms=1200)]
    return rep.Replay(track_index=2, race_type=5, cars=cars, frames=frames, events=events)


def write(out: Path) -> None:
    good = race().to_bytes()
    header = 11 + 48 * 2
    files = {
        "good.rep": good,
        "no-frames.rep": rep.Replay(track_index=4, race_type=1, cars=[rep.CarInfo(car_id=9)]).to_bytes(),
        "bad-magic.rep": b"SPHQ" + good[4:],
        "bad-version.rep": good[:4] + b"\x02" + good[5:],
        "cut-in-header.rep": good[:9],
        "cut-in-cars.rep": good[:header - 10],
        "cut-in-frames.rep": good[:header + 4 + 100],
        "cut-in-events.rep": good[:-20],
        "too-many-cars.rep": good[:10] + bytes([21]) + good[11:],
        "huge-frame-count.rep": good[:header] + struct.pack("<I", 0xFFFFFFFF) + good[header + 4:],
        "huge-event-count.rep": good[:-84] + struct.pack("<I", 0x7FFFFFFF) + good[-80:],
        "before-start.rep": rep.Replay(cars=[rep.CarInfo()], frames=[
            rep.Frame(-2**31, rep.CameraState(), [rep.CarState(time_ms=-2**31)])]).to_bytes(),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
