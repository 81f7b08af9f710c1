"""The records of `gamedata.lvc`. Fields stand in the order in which they are stored.

A text id is a running string index (`string_packs.global_index`). A field with only a number for a name means nothing
to the game. All records with a price share one range of ids.
"""

import enum
from dataclasses import dataclass, field

from Tools.formats.binary_stream import Color


class RaceType(enum.IntEnum):
    QUALIFICATION = 0
    STANDARD = 1
    KNOCKOUT = 2
    OVERTAKE = 3
    ONE_ON_ONE = 4
    KING_OF_THE_HILL = 5


class PriceType(enum.IntEnum):
    COINS = 0
    CASH = 1
    PERCENT = 2
    SOCIAL = 3


class Drivetrain(enum.IntEnum):
    ALL_WHEEL = 1
    FRONT_WHEEL = 2
    REAR_WHEEL = 3


class UpgradeType(enum.IntEnum):
    ENGINE = 0
    BRAKES = 1
    SUSPENSION = 2
    GEARBOX = 3
    RACE_MOD = 4


@dataclass
class Cost:
    """The default price of the template it is part of."""

    price0: int = 0  # In coins.
    price1: int = 0  # In cash.
    price_float: float = 0.0  # In percent.
    price_type: PriceType = PriceType.COINS  # Which of the three holds.
    price_name: str = ""  # In the server's price list.


@dataclass
class OpenGraph:
    """How a template is shared on social networks."""

    object_id: int = 0  # Of an OpenGraphObject.
    value: int = 0
    url_path: str = ""  # Appended to the web portal's address.
    title: str = ""
    description: str = ""


@dataclass
class RaceEventInfo:
    """One race of the career."""

    cup_name: str = ""  # Internal name of its championship.
    position: int = 0  # In its championship, from 1.
    id: int = 0
    bracket_id: int = -1  # -1 when it belongs to none.
    name_text_id: int = 0
    race_name: str = ""  # Internal name.
    track_id: int = 0
    laps: int = 0
    opponents: int = 0
    event_type: RaceType = RaceType.STANDARD
    coin_rewards: list[int] = field(default_factory=list)  # By finishing position, first place first.
    xp_rewards: list[int] = field(default_factory=list)
    flag1: bool = False  # The tutorial lends the player's car its race mod.
    flag2: bool = False  # The track is driven the other way round.
    start_position: int = 0  # The player's grid place, from 1; below 1 is last.
    target_time1: float = 0.0  # s
    target_time2: float = 0.0  # s
    target_time3: float = 0.0  # s
    race_value: int = 0
    opponent_level: float = 0.0  # The race's difficulty plus 6.
    opponent_factor_first: float = 0.0  # Pace of the fastest opponent.
    opponent_factor_last: float = 0.0  # Pace of the slowest opponent.
    catch_up_scale: float = 0.0  # A fifth of the opponents' catch-up gain.
    catch_up_limit: float = 0.0  # Half of the largest catch-up bonus.
    ai_speed_factor: float = 1.0  # On the navigation line's target speeds.
    catch_up_position: int = 0  # One less than the number of leading places that get no catch-up.


@dataclass
class RaceEvent(RaceEventInfo):
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class RaceTutorial(RaceEventInfo):
    """The first race. Its rewards are also those of races outside the career."""

    value: int = 0  # The car that the player drives.


@dataclass
class ProgressReward:
    progress_percent: int = 0  # At which the award can be claimed.
    cash: int = 0
    coins: int = 0


@dataclass
class Championship:
    id: int = 0
    name: str = ""  # Internal name.
    logo: str = ""
    name_text_id: int = 0
    is_cup: int = 0  # Not 0 for a cup.
    value1: int = 0
    value2: int = 0
    value3: int = 0
    value4: int = 0
    value5: int = 0
    value6: int = 0
    car_id: int = 0  # The car dealer sends this car's buyer here.
    order: int = 0  # In the career, from 1.
    value7: int = 0
    progress_rewards: list[ProgressReward] = field(default_factory=list)  # Claimed in this order.
    events: list[int] = field(default_factory=list)
    bracket_unlock_min_price: int = 0  # Cash.
    bracket_unlock_price: int = 0  # Cash for each locked bracket.
    value8: int = 0
    cost: Cost = field(default_factory=Cost)
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class Bracket:
    """A run of a championship's events that is open to certain cars."""

    required_stars: int = 0  # Over all championships.
    id: int = 0
    name_text_id: int = 0
    car_ids: list[int] = field(default_factory=list)  # The cars admitted.
    tier: int = 0  # The tier admitted when no car is listed.
    logo: str = ""
    item_id: int = 0  # In purchase tracking.
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class Tier:
    id: int = 0
    value1: int = 0
    upgrade_price_factor: float = 0.0
    upgrade_time_factor: float = 0.0  # On an upgrade's base time.
    price_factor2: float = 0.0  # On the price of a challenge entry.
    repair_value: int = 0  # Basis of a mechanic's repair job.
    stats_factor: float = 0.0  # On the upgrade and boost percentages in a car's displayed figures.


@dataclass
class Level:
    """One player level."""

    id: int = 0
    level: int = 0
    xp: int = 0  # At which the level is reached.
    reward: int = 0
    minutes: int = 0  # A duration for the mechanics' jobs.


@dataclass
class EventGroup:
    """One phase of a time-limited event."""

    title_text_id: int = 0
    bonus: int = 0
    events: list[int] = field(default_factory=list)


@dataclass
class TimeLimitedEvent:
    id: int = 0
    car_id: int = 0  # The car it is raced with.
    car_discount: int = 0  # Percent off that car while the event runs.
    cash_prize_stars: int = 0
    cash_prize: int = 0
    coin_prize_stars: int = 0
    coin_prize: int = 0
    value2: int = 0  # Stars for the first of the three prizes.
    prize_car: int = 0
    groups: list[EventGroup] = field(default_factory=list)  # They share the event's time equally.
    item_id: int = 0  # In purchase tracking.


@dataclass
class RaceReward:
    """What is paid for a feat within a race."""

    id: int = 0
    slot: int = 0  # The kind of feat, 0 to 7; rewards are looked up by it.
    text_id: int = 0
    coins: int = 0
    xp: int = 0
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class Achievement:
    shop_object_id: int = 0  # Its object in Open Graph posts.
    id: int = 0  # 0 to 30.
    title_text_id: int = 0
    text_text_id: int = 0
    icon_label: str = ""
    cash_reward: int = 0
    label: str = ""  # Its identifier in Game Center.
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class DailyRace:
    id: int = 0
    value1: int = 0  # The title of its tab, a global string index.
    name: str = ""
    value2: int = 0
    value3: int = 0
    value4: int = 0
    value5: int = 0
    value6: int = 0  # Its entry price.
    value7: PriceType = PriceType.COINS  # The currency of the entry price.


@dataclass
class Conversion:
    """A curve by which one currency, or time, is priced in the other."""

    value: int = 0
    kind: int = 0
    a: float = 0.0
    b: float = 0.0
    c: float = 0.0


@dataclass
class MiscItem:
    id: int = 0  # Its price is registered under this.
    key: int = 0  # The game asks for it by this.
    value1: int = 0
    cost: Cost = field(default_factory=Cost)


@dataclass
class HiddenItem:
    """A tuning value that the server can change through the price list."""

    id: int = 0
    key: int = 0
    min_price: int = 0
    max_price: int = 0
    cost: Cost = field(default_factory=Cost)


@dataclass
class CrewItem:
    """A crew member who can be hired for races."""

    id: int = 0
    title_text_id: int = 0
    info_cash_coins_text_id: int = 0
    info_hire_text_id: int = 0
    info_final_text_id: int = 0
    value1: int = 0
    value2: int = 0  # Orders the catalogue, smallest first.
    value3: int = 0  # 1: bought with currency; otherwise had only by hiring a friend.
    value4: int = 0
    crew_type: int = 0
    boost_id: int = 0  # The first of its chain of boosts.
    background: str = ""
    flag: bool = False
    group_type: int = 0
    string1: str = ""  # In the server's price list.


@dataclass
class Boost:
    """One level of a crew member's help. The bonuses are in percent."""

    id: int = 0
    strength: int = 0
    affects_opponents: bool = False  # Its strength lowers the race's difficulty.
    value1: int = 0  # A hired friend must be above it.
    percent: int = 0  # As the menus show it.
    price_factor: int = 0  # Coins added to the price for each player level above 1.
    next_boost_id: int = -1  # -1 at the end of the chain.
    top_speed_bonus: float = 0.0
    acceleration_bonus: float = 0.0
    braking_bonus: float = 0.0
    bonus4: float = 0.0  # Grip.
    bonus5: float = 0.0  # Taken off the body's inertia.
    cornering_bonus: float = 0.0
    bonus7: float = 0.0  # Handling.
    bonus8: float = 0.0  # Handling.
    grid_bonus: float = 0.0  # Of the field.
    bonus10: float = 0.0  # Taken off impacts.
    coin_bonus_percent: float = 0.0
    xp_bonus_percent: float = 0.0
    star_multiplier: int = 0
    value2: int = 0  # In purchase tracking.
    cost: Cost = field(default_factory=Cost)


@dataclass
class Mechanic:
    id: int = 0
    name_text_id: int = 0
    skill: int = 0
    float1: float = 0.0  # The fraction of a job's time that is saved.
    value1: int = 0
    picture: str = ""
    string1: str = ""  # In the server's price list.
    value2: int = 0  # Its price.
    value3: PriceType = PriceType.COINS  # The currency of the price.
    value4: int = 0  # In purchase tracking.


@dataclass
class Paint:
    """One paint of a car."""

    body: Color = (0, 0, 0, 0)
    color2: Color = (0, 0, 0, 0)
    color3: Color = (0, 0, 0, 0)


@dataclass
class Car:
    id: int = 0
    sort_key: int = 0  # Orders the car list.
    model_text_id: int = 0
    brand_id: int = 0
    brand_text_id: int = 0
    model_name: str = ""  # Base name of the car's files.
    alt_model_name: str = ""  # The same for its race mod; empty when it has none.
    year: int = 0
    value1: int = 0  # The kind of engine sound, 0 to 21.
    string1: str = ""  # Sound event of the car in the menus.
    string2: str = ""  # A second sound event of the car in the menus.
    value2: int = 0
    brakes: int = 0  # The four ratings, as bought.
    acceleration: int = 0
    handling: int = 0
    top_speed: int = 0
    brakes_max: int = 0  # The same, fully upgraded.
    acceleration_max: int = 0
    handling_max: int = 0
    top_speed_max: int = 0
    hp: int = 0
    max_hp: int = 0
    visual_top_speed: int = 0  # km/h; this and the next three are only shown.
    visual_acc_to100: float = 0.0  # s
    visual_braking_distance: float = 0.0
    visual_cornering: float = 0.0
    value3: int = 0
    tier: int = 0  # 0 to 7.
    drivetrain: Drivetrain = Drivetrain.REAR_WHEEL
    base_power: int = 0  # The power rating in the lowest tiers.
    float1: float = 0.0
    float2: float = 0.0
    float3: float = 0.0
    ref_car_id: int = 0  # The car whose index and drivetrain it borrows.
    weight: int = 0
    nitro_flame_scale: float = 0.0  # No flame at 0.2 or less.
    item_id: int = 0  # In purchase tracking.
    colors: list[Paint] = field(default_factory=list)  # At least one.
    cost: Cost = field(default_factory=Cost)
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class Upgrade:
    """One stage of one car part. The bonuses are in percent."""

    id: int = 0
    upgrade_type: UpgradeType = UpgradeType.ENGINE
    tier: int = 0  # The tier that a race mod is for.
    stage: int = 0
    base_time: int = 0  # s, before the tier's factor.
    float1: float = 0.0
    value1: int = 0  # Acceleration, shown as the time to 100 km/h.
    value2: int = 0  # Top speed.
    value3: int = 0  # Braking, shown as the braking distance.
    value4: int = 0  # Grip, shown as cornering.
    value5: int = 0  # Taken off the body's inertia.
    value6: int = 0  # Handling.
    value7: int = 0  # Handling.
    value8: int = 0  # Handling.
    value9: int = 0
    power_percent: int = 0  # Of the way from the car's base power to its full power.
    value10: int = 0
    value11: int = 0
    value12: int = 0
    name_text_id: int = 0
    value13: int = 0  # The text of the upgrade's promotion.
    float2: float = 0.0
    value14: int = 0  # Its item id in purchase tracking.
    cost: Cost = field(default_factory=Cost)
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class WeatherLook:
    """How the weather tints cars, sky and sun."""

    reflection_factor: float = 0.0
    diffuse_factor: float = 0.0
    specular_factor: float = 0.0
    sky_factor: float = 0.0
    lens_flare_dimming: float = 0.0


@dataclass
class FogRange:
    percent: int = 0  # Strength.
    start: int = 0  # m
    end: int = 0  # m


@dataclass
class FogVolume:
    start: int = 0
    medium: int = 0
    end: int = 0


@dataclass
class TrackLook:
    fog: FogRange = field(default_factory=FogRange)
    fog_color: Color = (0, 0, 0, 0)
    shadow_color: Color = (0, 0, 0, 0)
    weather: WeatherLook = field(default_factory=WeatherLook)


@dataclass
class TrackPrecipitation:
    enabled: int = 0  # Not 0 for rain or snow.
    kind: int = 0  # 0 rain, above 0 snow; below 0 takes default settings.
    wind_strength: int = 0
    wind_angle: int = 0  # Hundredths of a radian.
    fall_speed: int = 0
    streak_half_width: int = 0
    drop_life_min: int = 0  # ms
    drop_life_max: int = 0  # ms
    spawn_min_x: int = 0
    spawn_max_x: int = 0
    spawn_min_y: int = 0
    spawn_max_y: int = 0
    spawn_min_z: int = 0
    spawn_max_z: int = 0
    drop_count: int = 0
    splash_count: int = 0
    splash_height: int = 0


@dataclass
class Track:
    id: int = 0
    key: str = ""  # Base name of the track's files.
    name_text_id: int = 0
    sort_key: int = 0  # Orders the track list.
    value3: int = 0
    value4: int = 0
    value5: int = 0
    is_night: int = 0  # 1 at night.
    look: TrackLook = field(default_factory=TrackLook)
    lens_flare_intensity: int = 0  # 200 is full.
    lens_flare_size: float = 0.0
    value11: int = 0
    variant_look: TrackLook = field(default_factory=TrackLook)
    color5: Color = (0, 0, 0, 0)
    color6: Color = (0, 0, 0, 0)
    color7: Color = (0, 0, 0, 0)  # The specular colour of the cars.
    color8: Color = (0, 0, 0, 0)  # The sky that the cars reflect.
    value15: int = 0
    value16: int = 0
    value17: int = 0
    value18: int = 0
    has_start_line: int = 0  # 0 when the cars start already on their first lap.
    value20: int = 0
    far_distance: int = 0  # m
    depth_split_percent: int = 0
    value23: int = 0  # Not 0 when the all-tracks achievements need it.
    precipitation: TrackPrecipitation = field(default_factory=TrackPrecipitation)
    value41: int = 0
    default_opponents: int = 0
    has_lens_flare: int = 0  # Not 0 to show it.
    fog_volume: FogVolume = field(default_factory=FogVolume)
    value47: int = 0
    music: str = ""
    intro_voice_over: str = ""  # Sound event.
    logo: str = ""
    achievement_suffix: str = ""  # Ends the Game Center identifiers of this track.
    open_graph: OpenGraph = field(default_factory=OpenGraph)


@dataclass
class MenuScene:
    """A scene shown behind the menus."""

    id: int = 0
    name: str = ""  # Base name of the scene's files.
    sort_key: int = 0  # Orders the menu scene list.
    value2: int = 0
    color1: Color = (0, 0, 0, 0)
    fog: FogRange = field(default_factory=FogRange)
    fog_color: Color = (0, 0, 0, 0)
    fog_volume: FogVolume = field(default_factory=FogVolume)
    shadow_color: Color = (0, 0, 0, 0)
    weather: WeatherLook = field(default_factory=WeatherLook)
    lens_flare_intensity: int = 0  # 200 is full.
    lens_flare_size: float = 0.0
    value10: int = 0
    sky_reflection_color: Color = (0, 0, 0, 0)
    value11: int = 0
    value12: int = 0


@dataclass
class OpenGraphObject:
    """What a social post refers to."""

    id: int = 0
    object_name: str = ""
    string1: str = ""
    string2: str = ""
    string3: str = ""
    string4: str = ""
    mode: str = ""  # "use_vk" adds that network's markers to the link.
    flag: bool = False


@dataclass
class TeamLogoColors:
    colors: list[Color] = field(default_factory=list)


@dataclass
class TeamLogo:
    open_graph: OpenGraph = field(default_factory=OpenGraph)
    value: int = 0  # The logo id, which a team stores as its logo.
    icon_name: str = ""


@dataclass
class GarageSlot:
    id: int = 0
    cost: Cost = field(default_factory=Cost)
