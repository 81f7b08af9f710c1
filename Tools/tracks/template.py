"""The template of a circuit in `gamedata.lvc`: what the game reads of a track besides its own files."""

from Tools.formats import game_records as records
from Tools.formats.binary_stream import Color
from Tools.tracks.track import Colour, Track

FAR_DISTANCE = 3000  # m; the far part of the depth range starts at a tenth of it.
DEPTH_SPLIT_PERCENT = 10
DEFAULT_OPPONENTS = 7
LENS_FLARE_INTENSITY = 200  # Full.


def _bytes(colour: Colour) -> Color:
    return (*(round(255 * min(max(channel, 0.0), 1.0)) for channel in colour), 255)


def _rain() -> records.TrackPrecipitation:
    """Rain in metres about the camera: streaks 20 to 160 m ahead, falling from up to 60 m above the eye. Drawn over
    the scene, a far streak only looks smaller, so the box reaches no farther than the near part of the depth range."""
    return records.TrackPrecipitation(
        enabled=1,
        kind=0,
        wind_strength=0,
        wind_angle=10,
        fall_speed=40,
        streak_half_width=1,
        drop_life_min=900,
        drop_life_max=1500,
        spawn_min_x=-80,
        spawn_max_x=80,
        spawn_min_y=0,
        spawn_max_y=60,
        spawn_min_z=-160,
        spawn_max_z=-20,
        drop_count=2000,
        splash_count=20,
        splash_height=8,
    )


def track_record(key: str, track: Track, track_id: int, sort_key: int = 0) -> records.Track:
    """The record of the track with this key. Fog, sky and shadows follow its look; only a clear day has a lens flare."""
    look = track.look
    clear_day = not look.night and not look.wet
    fog_start, fog_end = (round(value) for value in look.fog)
    shadow = tuple(channel * 0.35 for channel in look.ambient)
    weather = records.WeatherLook(
        reflection_factor=0.6 if look.wet else 0.0,
        diffuse_factor=0.25 if look.wet else 0.0,
        specular_factor=0.4 if look.wet else 0.0,
        sky_factor=0.8 if look.wet else 0.0,
        lens_flare_dimming=0.0 if clear_day else 1.0,
    )
    track_look = records.TrackLook(records.FogRange(100, fog_start, fog_end), _bytes(look.haze), _bytes(shadow), weather)
    return records.Track(
        id=track_id,
        key=key,
        sort_key=sort_key,
        is_night=1 if look.night else 0,
        look=track_look,
        lens_flare_intensity=LENS_FLARE_INTENSITY if clear_day else 0,
        lens_flare_size=1.0,
        variant_look=track_look,
        color8=_bytes(look.zenith),
        has_start_line=1,
        far_distance=FAR_DISTANCE,
        depth_split_percent=DEPTH_SPLIT_PERCENT,
        value23=1,
        precipitation=_rain() if look.wet else records.TrackPrecipitation(),
        default_opponents=DEFAULT_OPPONENTS,
        has_lens_flare=1 if clear_day else 0,
        fog_volume=records.FogVolume(fog_start, (fog_start + fog_end) // 2, fog_end),
    )
