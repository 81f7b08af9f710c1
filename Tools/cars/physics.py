"""A car's physical quantities, and the parameters of the driving model that follow from them."""

import dataclasses
import math

import numpy as np

from Tools.description import require
from Tools.formats import car_data
from Tools.formats.collision import Surface
from Tools.formats.game_records import Drivetrain
from Tools.sounds import vehicles

GRAVITY = 9.80665
AIR_DENSITY = 1.2
WATTS_PER_HP = 745.7
IDLE_RPM = 1000
TORQUE_STEP_RPM = 100
MAX_GEARS = 7
EFFICIENCY = 0.88
FINAL_DRIVE = 3.6
REAR_STIFFNESS = 22.0  # Side force per load and radian of slip.

# Constants of the driving model: a tyre pushes with SLIP_STIFFNESS newtons for each m/s by which it outruns the road,
# and the road takes ROAD_COUPLING of that difference away each second.
SLIP_STIFFNESS = 1400.0
ROAD_COUPLING = 4 * GRAVITY

# The share of the peak torque over the share of the redline.
_TORQUE_CURVE = ((0.0, 0.62), (0.15, 0.72), (0.4, 0.93), (0.65, 1.0), (0.88, 0.94), (1.0, 0.82), (1.1, 0.7))

# Grip relative to asphalt, and the share of its speed that a car loses each second.
_SURFACES = {
    Surface.BRICKS: (0.95, 0.01),
    Surface.GRASS: (0.7, 0.14),
    Surface.SAND: (0.6, 0.28),
    Surface.SNOW: (0.6, 0.06),
    Surface.ICE: (0.35, 0.0),
    Surface.APRON: (0.95, 0.01),
    Surface.THICKSNOW: (0.5, 0.25),
    Surface.MUD: (0.6, 0.2),
    Surface.WOOD: (0.9, 0.01),
}


@dataclasses.dataclass(frozen=True)
class CarPhysics:
    """The `[physics]` table of a car's description. Lengths are metres."""

    mass_kg: float
    power_hp: float
    top_speed_kmh: float
    """The top gear is chosen for it; the power must be enough to reach it."""
    drivetrain: Drivetrain = Drivetrain.REAR_WHEEL
    redline_rpm: int = 7000
    gears: int = 6
    shift_ms: int = 180
    grip: float = 1.15
    """The tyres' friction coefficient: 1.05 for a hatchback, 1.5 for a racing car."""
    braking_g: float = 1.1
    front_weight: float = 0.5
    """The share of the mass on the front axle."""
    drag_area: float = 0.66
    """The drag coefficient times the frontal area, in m²."""
    downforce_kg: float = 60.0
    """At 200 km/h."""
    length: float = 4.4
    width: float = 1.85
    height: float = 1.3
    wheelbase: float = 2.6
    wheel_radius: float = 0.33
    steering_lock_degrees: float = 32.0

    def __post_init__(self):
        for field in dataclasses.fields(self):
            if field.name != "downforce_kg":
                require(getattr(self, field.name) > 0, field.name, "must be above 0")
        require(self.downforce_kg >= 0, "downforce_kg", "must not be negative")
        require(self.gears <= MAX_GEARS, "gears", f"at most {MAX_GEARS}")
        require(3000 <= self.redline_rpm <= 20000, "redline_rpm", "must lie between 3000 and 20000")
        require(0.3 <= self.front_weight <= 0.7, "front_weight", "must lie between 0.3 and 0.7")
        require(self.wheelbase < self.length, "wheelbase", "must be shorter than the car")
        needed_hp = self._resistance(self._top_speed) * self._top_speed / EFFICIENCY / WATTS_PER_HP
        require(needed_hp <= self.power_hp, "top_speed_kmh", f"takes {needed_hp:.0f} hp against this drag")

    def to_bytes(self) -> bytes:
        """The `.car` file."""
        return car_data.write([car_data.parameter_entry(self.parameters()), car_data.value_entry(self.torque_table())])

    def torque_table(self) -> list[int]:
        """N m for every 100 rpm from idle to past the redline, scaled so that the power peaks at `power_hp`."""
        rpm = np.arange(IDLE_RPM, self.redline_rpm + 2 * TORQUE_STEP_RPM, TORQUE_STEP_RPM)
        shape = np.interp(rpm / self.redline_rpm, *zip(*_TORQUE_CURVE))
        peak_watts = (shape * rpm * math.tau / 60)[rpm <= self.redline_rpm].max()
        return [round(torque) for torque in shape * self.power_hp * WATTS_PER_HP / peak_watts]

    def gear_ratios(self) -> list[float]:
        """The forward gears, whose steps shrink towards the top."""
        top = self._top_speed + self._resistance(self._top_speed) / SLIP_STIFFNESS  # The wheels outrun the road.
        first = min(top, max(0.29 * top, 18.0))
        speeds = top * (first / top) ** (np.linspace(1, 0, self.gears) ** 1.25) if self.gears > 1 else [top]
        return [self.redline_rpm * math.tau / 60 * self.wheel_radius / (speed * FINAL_DRIVE) for speed in speeds]

    def parameters(self) -> list[float]:
        """All of them, by the numbers of `CarParam` in Source/Race/Physics/CarData.h."""
        values = self._chassis() | self._powertrain() | self._tyres() | self._suspension()
        return [float(values.get(number, 0.0)) for number in range(car_data.PARAMETER_COUNT)]

    @property
    def _top_speed(self) -> float:
        return self.top_speed_kmh / 3.6

    @property
    def _drag(self) -> float:
        return 0.5 * AIR_DENSITY * self.drag_area

    @property
    def _downforce(self) -> float:
        return self.downforce_kg / (200 / 3.6) ** 2

    @property
    def _rolling_resistance(self) -> float:
        return self.mass_kg * 0.003

    def _resistance(self, speed: float) -> float:
        return (self._drag + self._downforce) * speed**2 + self._rolling_resistance * speed

    def _chassis(self) -> dict[int, float]:
        return {
            0: self._drag,
            1: self._rolling_resistance,
            2: self.mass_kg,
            3: 0.68 * self.length,  # Yaw inertia: above a real car's, which keeps long frames steady.
            4: 0.68 * self.width,
            6: self.wheelbase,
            7: 0.85 * self.width,  # Front and rear track.
            8: 0.85 * self.width,
            9: self.front_weight,
            10: 0.35 * self.height,  # The height of the centre of mass.
            36: 0.35 * self._downforce,  # More of it at the rear steadies the car at speed.
            37: 0.65 * self._downforce,
            38: self.steering_lock_degrees,
            50: self.length / 2,
            51: self.width,
            52: self.length / 2,
            53: self.height,
            98: 0.2,  # Load transfer, along and across.
            99: 1.0,
            115: 2.0,  # Keys reach full lock in a quarter of a second.
        }

    def _powertrain(self) -> dict[int, float]:
        ratios = self.gear_ratios()
        braking_torque = 0.16 * max(self.torque_table())  # Of the engine, at the redline.
        return dict(enumerate(ratios, start=23)) | {
            11: self.mass_kg * self.braking_g * GRAVITY / math.tau,
            13: self.redline_rpm,
            14: 0.93 * self.redline_rpm,  # Where the gearbox shifts up,
            16: 0.32 * self.redline_rpm,  # and how far the revs then drop.
            17: vehicles.IDLE_RPM,  # What the engine's sound bank is told at idle,
            18: vehicles.LIMIT_RPM,  # and at the rev limit.
            20: EFFICIENCY,
            21: self.gears,
            22: 1.4 * ratios[0],  # Reverse.
            30: FINAL_DRIVE,
            31: self.wheel_radius,
            32: SLIP_STIFFNESS / (ROAD_COUPLING * self.wheel_radius),  # With this inertia, force = torque / radius.
            33: self.shift_ms,
            44: self.front_weight + 0.24,  # The front share of the braking.
            46: braking_torque * self.mass_kg / (10 * math.tau * self.wheel_radius * self.redline_rpm),
            108: 0.42,  # The front share of an all-wheel drive: normally, and when the front or the rear slides.
            109: 0.3,
            110: 0.6,
        }

    def _tyres(self) -> dict[int, float]:
        # Radians of extra lock for each g. Computer drivers run wide by it, so the more grip, the less of it.
        understeer = 0.094 * self.front_weight / self.grip**1.5
        values = {
            34: self.grip,
            35: 1.12 * self.grip,  # The front lets go first, so that too much steering runs wide and does not spin.
            39: 0.9,  # A sliding tyre keeps a little more than its grip.
            42: -1 / (1 / REAR_STIFFNESS + understeer),  # Cornering stiffness.
            43: -REAR_STIFFNESS,
            104: 0.0,  # The front never locks; a rear that is far gone finds some more grip.
            105: 0.8,
            106: 1.0,
            107: 1.25,
            111: 0.85,  # The share of the computed corner speeds that drivers aim for.
        }
        for surface, (grip, drag) in _SURFACES.items():
            values[53 + surface.value] = values[39]
            values[63 + surface.value] = grip
            values[73 + surface.value] = (grip + 0.15) / 1.15
            values[82 + surface.value] = drag * self.mass_kg
        return values

    def _suspension(self) -> dict[int, float]:
        return {
            40: 32.0,  # kN/m
            92: 4.0,  # Travel down and up, in cm.
            93: 4.0,
            94: 3.2,  # kN s/m
            96: 3000.0,  # The springs that knocks set swinging, in hundredths: 2 Hz, at half of critical damping.
            97: 250.0,
            101: 3.0,  # What steering, throttle and brake give those springs in a step, in cm/s.
            102: 2.0,
            103: 2.0,
        }
