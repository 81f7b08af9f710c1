/*
 * Holds the texts by which the code addresses the groups and events of the sound pack, so that
 * each is spelled in one place. An event's text goes to calls such as SoundManager::PlaySound,
 * where the pack chooses a sound for it; a group's goes to the volume, pause and stop calls. The
 * texts must match the pack's own, and the compiler cannot check that. kMusicTracks lists music
 * events by index.
 */
#pragma once

#include <array>

/// The groups of the sound pack.
namespace sound_group
{

// PauseAll and ResumeAll act on this group, and its volume is multiplied into the cars' volumes.
// The "MASTER" in SoundManager.cpp is a bus and not this group.
inline constexpr const char* kMaster = "master";
// EnableMusicGroup turns this group off while the external player is playing, and on again
// afterwards.
inline constexpr const char* kMusic = "music";
// StopEffects stops this group, and SetMasterVolume passes its volume on to the cars.
inline constexpr const char* kEffects = "sfx";
// SetMasterVolume reads this group's volume and hands it to CarEngineSound.
inline constexpr const char* kPlayerEngine = "sfx_player_engine";

}  // namespace sound_group

/// The events of the sound pack that the game names. One that the pack lacks is silent.
namespace sound_event
{

// Ambience
inline constexpr const char* kAmbienceCarInterior = "ev_sfx_amb_car_interior";
// An event of its own beside the plain interior one, so the code that plays it has to choose
// between the two.
inline constexpr const char* kAmbienceCarInteriorOffroad = "ev_sfx_amb_car_interior_offroad";
inline constexpr const char* kAmbienceGarage = "ev_sfx_amb_garage";
// The prefix is evn_ here and ev_ in the neighbouring lines. Both occur throughout, so a text
// cannot be derived from its constant.
inline constexpr const char* kAmbienceCrowdCheer = "evn_amb_3d_crowd_cheer";
// The 3d in the text places nothing by itself; a position comes from calls such as PlaySound3D.
inline constexpr const char* kAmbienceCarWater = "ev_sfx_amb_3d_car_water";
inline constexpr const char* kAmbienceSwampForest = "ev_sfx_amb_swamp_forest";
inline constexpr const char* kAmbienceTunnel = "ev_sfx_amb_tunnel";
inline constexpr const char* kAmbienceBeach = "ev_sfx_amb_beach";
inline constexpr const char* kAmbienceWind = "ev_sfx_amb_wind";

// Menus and purchases
inline constexpr const char* kMenuBuyUpgrade = "ev_sfx_menu_buy_upgrade";
inline constexpr const char* kMenuPurchaseCar = "ev_sfx_menu_purchase_car";
inline constexpr const char* kMenuPurchaseGeneric = "ev_sfx_menu_purchase_generic";
inline constexpr const char* kMenuMoveForward = "ev_sfx_menu_move_forward";
inline constexpr const char* kMenuMoveBack = "ev_sfx_menu_move_back";
inline constexpr const char* kMenuClick = "ev_sfx_menu_click";
inline constexpr const char* kMenuLoadRace = "ev_sfx_menu_load_race";
inline constexpr const char* kMenuQuitRace = "ev_sfx_menu_quit_race";

// Race results
inline constexpr const char* kRace1st = "ev_sfx_race_1st";
inline constexpr const char* kRace2nd = "ev_sfx_race_2nd";
inline constexpr const char* kRace3rd = "ev_sfx_race_3rd";
// The places above end at the third; no event is named here for a later one.
inline constexpr const char* kRaceLose = "ev_sfx_race_lose";

// Garage, countdown and race screens
inline constexpr const char* kMenuEngineRoar = "ev_sfx_menu_engine_roar";
inline constexpr const char* kMenuMechanics = "ev_sfx_menu_mechanics";
inline constexpr const char* kMenuSprayPaint = "ev_sfx_menu_spray_paint";
// The text carries no digit, so one event serves whichever number is shown, while the go has its
// own below.
inline constexpr const char* kMenuCountdownNumber = "ev_sfx_menu_countdown_number";
inline constexpr const char* kMenuCountdownGo = "ev_sfx_menu_countdown_go";
inline constexpr const char* kMenuRaceOutroAppear = "ev_sfx_menu_race_outro_appear";
inline constexpr const char* kMenuScreenshot = "ev_sfx_menu_screenshot";
inline constexpr const char* kMenuPlayerEliminated = "ev_sfx_menu_player_eliminated";

// Impacts and scraping
inline constexpr const char* kImpactLarge = "evn_impact_large";
inline constexpr const char* kImpactMedium = "evn_impact_medium";
inline constexpr const char* kImpactSmall = "evn_impact_small";
// The interior set repeats the three sizes above, so size and view together select one of six
// events. kImpactWall has no interior counterpart.
inline constexpr const char* kImpactLargeInterior = "evn_impact_large_interior";
inline constexpr const char* kImpactMediumInterior = "evn_impact_medium_interior";
inline constexpr const char* kImpactSmallInterior = "evn_impact_small_interior";
inline constexpr const char* kGrind = "ev_sfx_grind";
// Differs from kGrind by more than the interior suffix: loop is in the text too, so appending a
// suffix to the other would not give this one.
inline constexpr const char* kGrindLoopInterior = "ev_sfx_grind_loop_interior";
inline constexpr const char* kImpactWall = "evn_impact_wall";

// A car's one-shots
inline constexpr const char* kPassBy = "evn_passby";
inline constexpr const char* kBackfire = "evn_backfire";
inline constexpr const char* kGearShiftInterior = "evn_gear_shift_interior";

// Revs, by engine class
inline constexpr const char* kRevHighPerformanceLarge = "ev_sfx_rev_high_performance_large";
// Regular engines come in three sizes, the other two classes only as large, so a choice by class
// and size has gaps.
inline constexpr const char* kRevMuscleLarge = "ev_sfx_rev_muscle_large";
inline constexpr const char* kRevRegularLarge = "ev_sfx_rev_regular_large";
inline constexpr const char* kRevRegularMedium = "ev_sfx_rev_regular_medium";
inline constexpr const char* kRevRegularSmall = "ev_sfx_rev_regular_small";

// Tyres on surfaces
inline constexpr const char* kTyreSurfaceGrass = "ev_sfx_tire_surface_grass";
// The constants say tyre and the texts say tire, so a search for one spelling misses the other.
inline constexpr const char* kTyreSurfaceConcrete = "ev_sfx_tire_surface_concrete";
inline constexpr const char* kTyreSurfaceSand = "ev_sfx_tire_surface_sand";
inline constexpr const char* kTyreSurfaceAsphalt = "ev_sfx_tire_surface_asphalt";
inline constexpr const char* kTyreSurfaceRain = "ev_sfx_tire_surface_rain";
inline constexpr const char* kTyreSurfaceVibration = "ev_sfx_tire_surface_vibration";
inline constexpr const char* kTyreSurfaceWood = "ev_sfx_tire_surface_wood";

// Landing and change of surface
inline constexpr const char* kCarLand = "evn_car_land";
// The only change of surface named here is the one onto asphalt.
inline constexpr const char* kTyreEnterAsphalt = "evn_tire_enter_asphalt";

// Not events: the tyre banks, without their extension
inline constexpr const char* kTyresSmall = "sfx_tires_small";
// There is no medium bank, although kRevRegularMedium names a medium engine.
inline constexpr const char* kTyresLarge = "sfx_tires_large";

// Voice-overs
inline constexpr const char* kVoiceStart = "evn_vo_start_01";
// The 01 belongs to the event's text; without it the pack would be asked for a different name.
inline constexpr const char* kVoiceFinishWin = "evn_vo_finish_win_01";
inline constexpr const char* kVoiceFinishLose = "evn_vo_finish_lose_01";
inline constexpr const char* kVoiceFinishPodium = "evn_vo_finish_podium_01";
inline constexpr const char* kVoiceOvertake = "evn_vo_overtake_01";
inline constexpr const char* kVoiceOvertaken = "evn_vo_overtaken_01";
inline constexpr const char* kVoiceOffTrack = "evn_vo_offtrack_01";
inline constexpr const char* kVoiceBehindOpponent = "evn_vo_behind_opponent_01";
// Has the same words as the constant above in reverse order, so the two are easily swapped.
inline constexpr const char* kVoiceOpponentBehind = "evn_vo_opponent_behind_01";
inline constexpr const char* kVoiceHitOpponent = "evn_vo_hit_opponent_01";
inline constexpr const char* kVoiceHitOther = "evn_vo_hit_other_01";
inline constexpr const char* kVoiceInTheLead = "evn_vo_in_the_lead_01";
inline constexpr const char* kVoiceFastestLap = "evn_vo_fastest_lap_01";
// The pre-race texts end without a number, unlike the 01 names above.
inline constexpr const char* kVoicePreRaceKingOfTheHill = "evn_vo_prerace_kingofthehill";
inline constexpr const char* kVoicePreRaceKnockout = "evn_vo_prerace_knockout";
inline constexpr const char* kVoicePreRaceOneOnOne = "evn_vo_prerace_oneonone";
inline constexpr const char* kVoicePreRaceOvertake = "evn_vo_prerace_overtake";
inline constexpr const char* kVoicePreRaceQualification = "evn_vo_prerace_qualification";
inline constexpr const char* kVoicePreRaceStandard = "evn_vo_prerace_standard";
// Departs from the other voice-overs twice: it starts with ev_ and ends in 03.
inline constexpr const char* kVoiceTutorial = "ev_vo_tutorial_03";

// Music
inline constexpr const char* kMusicIntro = "evn_music_intro";
// Track 0 of kMusicTracks. kMusicIntro is not in that table and has to be asked for by name.
inline constexpr const char* kMusicMenu = "evn_music_menu";
inline constexpr const char* kMusicDrumAndBass = "evn_music_dnb";
inline constexpr const char* kMusicElectro = "evn_music_electro";
inline constexpr const char* kMusicRock = "evn_music_rock";
// Track 4, the last of kMusicTracks. A new track belongs after it, since one inserted earlier
// would shift the numbers of those behind it.
inline constexpr const char* kMusicRandom = "evn_music_random";

/// By track number.
inline constexpr std::array kMusicTracks = {kMusicMenu, kMusicDrumAndBass, kMusicElectro, kMusicRock, kMusicRandom};

}  // namespace sound_event
