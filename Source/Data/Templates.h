/*
 * Builds the record types of the game data out of reusable components, so that a record is no more
 * than a list of bases. Inheriting from the components puts their fields straight into the record,
 * which is why a track is read as `track.m_id` without naming a component. ReadRecord makes a
 * record and calls its Load, which hands the one stream to the components in turn. Each goes on
 * where the one before it stopped, so the stream position is all that they share.
 */
#pragma once

#include "Data/Components/CarComponents.h"
#include "Data/Components/CareerComponents.h"
#include "Data/Components/EconomyComponents.h"
#include "Data/Components/EnvironmentComponents.h"
#include "Data/Components/SocialComponents.h"

/// A record of `gamedata.lvc`: its components, stored one after the other.
template <class... Components>
struct DataTemplate : Components...
{
    // The comma fold runs from left to right, so the order of the bases is the order of reading:
    // CTemplateBoost loads CComponentBoostInfo, then CComponentCost. Swapping two bases would make
    // each read the other's bytes. The qualified call is not virtual; a virtual one would come
    // back here without end.
    void Load(CBinaryStream& stream) override { (Components::Load(stream), ...); }
};

/// Reads one template or component.
template <class Record>
Record ReadRecord(CBinaryStream& stream)
{
    Record record;
    record.Load(stream);
    return record;
}

// clang-format off
struct CTemplateAchievement : DataTemplate<CComponentAchievement, CComponentOpenGraphData> {};
struct CTemplateBoost : DataTemplate<CComponentBoostInfo, CComponentCost> {};
struct CTemplateChampionship
    : DataTemplate<CComponentChampionship, CComponentCost, CComponentOpenGraphData> {};
struct CTemplateCrewItem : DataTemplate<CComponentCrewInfo> {};
struct CTemplateDailyRace : DataTemplate<CComponentDailyRaceComponent> {};
struct CTemplateExperience : DataTemplate<CComponentExperience> {};
struct CTemplateGarageSlot : DataTemplate<CComponentBaseID, CComponentCost> {};
struct CTemplateHidenItem : DataTemplate<CComponentHidenItem, CComponentCost> {};
struct CTemplateMechanic : DataTemplate<CComponentMechanicInfo> {};
struct CTemplateMenuScene : DataTemplate<CComponentMenuInfo> {};
struct CTemplateMiscItem : DataTemplate<CComponentMiscItem, CComponentCost> {};
struct CTemplateOpenGraphObject : DataTemplate<CComponentOpenGraphObjectData> {};
struct CTemplateRaceBracket : DataTemplate<CComponentBracket, CComponentOpenGraphData> {};
struct CTemplateRaceCar
    : DataTemplate<CComponentCarInfo, CComponentCarColors, CComponentCost, CComponentOpenGraphData> {};
struct CTemplateRaceEvent : DataTemplate<CComponentRaceEvent, CComponentOpenGraphData> {};
struct CTemplateRaceReward : DataTemplate<CComponentRaceReward, CComponentOpenGraphData> {};
struct CTemplateRaceTutorial : DataTemplate<CComponentRaceEvent, CComponentRaceTutorial> {};
// The open-graph data is read first here; in the other records that have this component it comes
// last.
struct CTemplateTeamLogo : DataTemplate<CComponentOpenGraphData, CComponentTeamIcons> {};
struct CTemplateTeamLogoColors : DataTemplate<CComponentTeamColors> {};
struct CTemplateTier : DataTemplate<CComponentTierInfo> {};
struct CTemplateTrack : DataTemplate<CComponentTrackInfo, CComponentOpenGraphData> {};
struct CTemplateUpgrade
    : DataTemplate<CComponentUpgradeComponent, CComponentCost, CComponentOpenGraphData> {};
// clang-format on
