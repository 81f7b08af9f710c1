"""The templates of the scenes behind the menus, in the order the game numbers them: the garage, then the dealer."""

from Tools.formats import game_records as r
from Tools.menuscenes.halls import DEALER, GARAGE

_FIRST_ID = 1


def records() -> list[r.MenuScene]:
    """Indoors there is no fog and no weather; the sky that the paint mirrors is the hall's light."""
    looks = [
        (GARAGE, (24, 26, 34, 255), (58, 72, 98, 255)),
        (DEALER, (60, 62, 70, 255), (150, 172, 205, 255)),
    ]
    return [
        r.MenuScene(id=_FIRST_ID + order, name=name, sort_key=order + 1, fog=r.FogRange(0, 200, 1000),
                    fog_color=(200, 205, 215, 255), shadow_color=shadow, sky_reflection_color=sky, lens_flare_size=1.0)
        for order, (name, shadow, sky) in enumerate(looks)
    ]
