"""The reverb's portable network as its design states it, sample by sample, to check the engine's against."""

import ctypes
import struct

import numpy as np

from Tools.formats.reverb_bank import ReverbPreset

_LIBM = ctypes.CDLL("libm.so.6")
for _name, _arguments in (("cosf", 1), ("powf", 2), ("exp2f", 1), ("sqrtf", 1), ("log10f", 1)):
    getattr(_LIBM, _name).restype = ctypes.c_float
    getattr(_LIBM, _name).argtypes = [ctypes.c_float] * _arguments

F = np.float32
EARLY_SECONDS = (0.0015, 0.0045, 0.0135, 0.0405)
ALL_PASS_SECONDS = (0.0151, 0.0167, 0.0183, 0.02)
LATE_SECONDS = (0.0211, 0.0311, 0.0461, 0.068)
ALL_PASS_OF_LATE_LINE = (1, 3, 0, 2)


def _f(value) -> F:
    return F(value)


def _cos(x: F) -> F:
    return F(_LIBM.cosf(float(x)))


def _pow(x: F, y: F) -> F:
    return F(_LIBM.powf(float(x), float(y)))


def _exp2(x: F) -> F:
    return F(_LIBM.exp2f(float(x)))


def _sqrt(x: F) -> F:
    return F(_LIBM.sqrtf(float(x)))


def _log10(x: F) -> F:
    return F(_LIBM.log10f(float(x)))


def _fixed(value: F, bits: int) -> int:
    return int(np.trunc(np.float64(value) * 2.0**bits))


def _decay(length: F, time: F) -> F:
    return _pow(F(10), length / time * F(-60) / F(20))


def _low_pass(gain: F, cosine: F) -> F:
    one = F(1)
    return (one - gain * cosine - _sqrt(F(2) * gain * (one - cosine) - gain * gain * (one - cosine * cosine))) / (
        one - gain
    )


def as_loaded(preset: ReverbPreset) -> dict:
    """The preset as the bank reader turns the stored 32-bit parameters back into units."""
    p = [F(x) for x in struct.unpack(">15f", struct.pack(">15f", *preset.normalised()))]
    return {
        "density": p[0],
        "diffusion": p[1],
        "gain_hf": p[2],
        "hf_reference": F(np.float64(_exp2(F(5) * p[3])) * 0.03125 * 24000),
        "decay_time": F(8) * p[4],
        "decay_hf_ratio": p[5],
        "air_absorption_gain_hf": p[7],
        "gain": p[8],
        "reflections_gain": p[9],
        "reflections_delay": p[10] / F(10),
        "late_reverb_gain": p[11],
        "late_reverb_delay": p[12] / F(10),
        "dry_gain": p[13],
        "wet_gain": p[14],
    }


class Line:
    def __init__(self, samples: int):
        size = 1
        while size <= samples:
            size *= 2
        self.values = [0] * size
        self.mask = size - 1

    def read(self, cursor: int, distance: int) -> int:
        return self.values[(cursor - distance) & self.mask]

    def write(self, cursor: int, value: int) -> None:
        self.values[cursor & self.mask] = value


def reverberate(preset: ReverbPreset, frames: list[tuple[int, int]], rate: float = 44100.0) -> list[tuple[int, int]]:
    """Stereo samples at 16-bit scale in, and out."""
    q = as_loaded(preset)
    fs = F(rate)
    samples = lambda seconds: int(np.trunc(np.float64(fs * F(seconds))))

    main = Line(samples(0.23626563) + 9)
    early_lengths = [samples(s) for s in EARLY_SECONDS]
    early = [Line(n) for n in early_lengths]
    all_pass_lengths = [samples(s) for s in ALL_PASS_SECONDS]
    all_pass = [Line(n) for n in all_pass_lengths]
    late = [Line(samples(s * 5)) for s in LATE_SECONDS]

    # Coefficients.
    cosine = _cos(F(6.2831855) * q["hf_reference"] / fs)
    g = max(q["gain_hf"], F(0.0001))
    input_pole = _fixed(_low_pass(g, cosine), 14) if g < F(0.9999) else 0
    reflections_tap = samples(q["reflections_delay"])
    spacing = F(0.03125) * F(0.0211) * (F(4) * q["density"] + F(1))
    t = q["reflections_delay"] + q["late_reverb_delay"]
    late_taps = []
    for k in range(4):
        t = t + F(2**k - 1) * spacing
        late_taps.append(samples(t))
    reflections_gain = _fixed(q["gain"] * q["reflections_gain"], 12)
    early_gains = [_fixed(_exp2(F(-9.9657) * F(s) / q["late_reverb_delay"]), 14) for s in EARLY_SECONDS]
    cubed = _pow(q["diffusion"], F(3))
    x = F(1) - F(0.5) * cubed
    xq = _fixed(x, 14)
    late_gain = (((_fixed(q["late_reverb_gain"], 14) * _fixed(q["gain"], 12)) >> 14) * xq) >> 14
    c0 = _pow(F(10), F(-0.623625))
    c = _decay(F(0.1663) * (F(1) + q["density"]), q["decay_time"])
    density_gain = min(16384, _fixed(_sqrt((F(1) - c * c) / (F(1) - c0 * c0)), 14))
    mix = _fixed(_sqrt((F(1) - x * x) / F(3)) / x, 11)
    all_pass_feedback = _fixed(F(0.6) * cubed, 12)
    all_pass_decays = [_fixed(_decay(F(s), q["decay_time"]), 12) for s in ALL_PASS_SECONDS]
    ratio = q["decay_hf_ratio"]
    if q["air_absorption_gain_hf"] < F(1):
        loss = F(20) * _log10(q["air_absorption_gain_hf"]) * F(343.3) * q["decay_time"]
        ratio = min(ratio, max(F(0.1), F(1) / (loss / F(-60))))
    late_lengths, feedback, damping = [], [], []
    for k in range(4):
        length = F(LATE_SECONDS[k]) * (F(4) * q["density"] + F(1))
        late_lengths.append(samples(length))
        d = _fixed(_decay(length, q["decay_time"]), 12)
        pole = 0
        if ratio < F(1):
            gain = max(F(0.1), _decay(length, ratio * q["decay_time"]) / (F(d) * F(2**-14)))
            power = gain * gain
            if power < F(0.9999):
                pole = _fixed(min(_low_pass(power, cosine), F(0.98)), 12)
        damping.append(pole)
        feedback.append((d * xq) >> 14)
    dry, wet = _fixed(q["dry_gain"], 12), _fixed(q["wet_gain"], 12)

    # The network.
    s1 = s2 = 0
    damping_states = [0] * 4
    out = []
    for cursor, (left, right) in enumerate(frames):
        x_in = left + right
        s1 = x_in + (((s1 - x_in) * input_pole) >> 14)
        s2 = s1 + (((s2 - s1) * input_pole) >> 14)
        main.write(cursor, s2)

        e = [(early[k].read(cursor, early_lengths[k]) * early_gains[k]) >> 14 for k in range(4)]
        v = main.read(cursor, reflections_tap) + ((e[0] + e[1] + e[2] + e[3]) >> 1)
        f = [v - e[k] for k in range(4)]
        for k in range(4):
            early[k].write(cursor, f[k])

        z = []
        for k in range(4):
            u = ((main.read(cursor, late_taps[k]) * density_gain) >> 14) + (
                (late[k].read(cursor, late_lengths[k]) * feedback[k]) >> 12
            )
            y = u + (((damping_states[k] - u) * damping[k]) >> 12)
            damping_states[k] = y
            p = ALL_PASS_OF_LATE_LINE[k]
            o = all_pass[p].read(cursor, all_pass_lengths[p])
            zk = ((o * all_pass_decays[p]) >> 12) - ((y * all_pass_feedback) >> 12)
            all_pass[p].write(cursor, y + ((zk * all_pass_feedback) >> 12))
            z.append(zk)

        m = [
            z[0] + (((z[1] - z[2] + z[3]) * mix) >> 11),
            z[1] + (((z[2] - z[0] + z[3]) * mix) >> 11),
            z[2] + (((z[0] - z[1] + z[3]) * mix) >> 11),
            z[3] + (((-(z[0] + z[1] + z[2])) * mix) >> 11),
        ]
        for k, source in enumerate((2, 0, 3, 1)):
            late[k].write(cursor, m[source])

        out.append(
            (
                (left * dry + wet * ((reflections_gain * f[0] + late_gain * m[0]) >> 12)) >> 12,
                (right * dry + wet * ((reflections_gain * f[1] + late_gain * m[1]) >> 12)) >> 12,
            )
        )
    return out
