/*
 * Turns a type hash from the data files into a filled record. A constant table pairs the hash of
 * each listed class with a function that makes an empty instance; CreateDataComponent searches it,
 * makes the instance and has it load itself from the stream. Deriving from DataComponent gives a
 * class its hash but does not register it, so a new class must also be listed here. The table
 * never changes, so calls share no state but the stream they are given.
 */
#include "Data/Components/CComponent.h"

#include "Data/Components/BuiltinComponents.h"
#include "Data/Components/CarComponents.h"
#include "Data/Components/CareerComponents.h"
#include "Data/Components/EconomyComponents.h"
#include "Data/Components/EnvironmentComponents.h"
#include "Data/Components/SceneComponents.h"
#include "Data/Components/SocialComponents.h"

#include <algorithm>

namespace
{

struct ComponentClass
{
    TypeHash hash;
    // The lambda below captures nothing, so it converts to this plain pointer and the table can be
    // built at compile time.
    std::unique_ptr<CComponent> (*create)();
};

template <class Component>
constexpr ComponentClass kClass = {Component::kTypeHash,
                                   []() -> std::unique_ptr<CComponent> { return std::make_unique<Component>(); }};

// The order matters only if two hashes are equal: the search then stops at the earlier entry.
constexpr ComponentClass kComponentClasses[] = {
    kClass<CComponentAchievement>,
    kClass<CComponentBase>,
    kClass<CComponentBaseID>,
    kClass<CComponentBoostInfo>,
    kClass<CComponentBracket>,
    kClass<CComponentBuiltinBox>,
    kClass<CComponentBuiltinCollisionBox>,
    kClass<CComponentBuiltinCollisionPlane>,
    kClass<CComponentBuiltinColors>,
    kClass<CComponentBuiltinCover>,
    kClass<CComponentBuiltinCylinder>,
    kClass<CComponentBuiltinEffect>,
    kClass<CComponentBuiltinGroup>,
    kClass<CComponentBuiltinIrradianceVolume>,
    kClass<CComponentBuiltinNavMesh>,
    kClass<CComponentBuiltinNavMeshAuto>,
    kClass<CComponentBuiltinNavSpace>,
    kClass<CComponentBuiltinPlane>,
    kClass<CComponentBuiltinSkyBox>,
    kClass<CComponentBuiltinTerrain>,
    kClass<CComponentBuiltinWaypointBox>,
    kClass<CComponentCarColors>,
    kClass<CComponentCarInfo>,
    kClass<CComponentCarMesh>,
    kClass<CComponentChampionship>,
    kClass<CComponentConversion>,
    kClass<CComponentCost>,
    kClass<CComponentCrewInfo>,
    kClass<CComponentCup>,
    kClass<CComponentDailyRaceComponent>,
    kClass<CComponentEditorMesh>,
    kClass<CComponentEditorObject>,
    kClass<CComponentEffect>,
    kClass<CComponentExperience>,
    kClass<CComponentFunctionalAnimation>,
    kClass<CComponentHidenItem>,
    kClass<CComponentMechanicInfo>,
    kClass<CComponentMenuInfo>,
    kClass<CComponentMesh>,
    kClass<CComponentMiscItem>,
    kClass<CComponentOpenGraphData>,
    kClass<CComponentOpenGraphObjectData>,
    kClass<CComponentParamFloat>,
    kClass<CComponentPreviewCamera>,
    kClass<CComponentRaceEndCamera>,
    kClass<CComponentRaceEvent>,
    kClass<CComponentRaceReward>,
    kClass<CComponentRaceTutorial>,
    kClass<CComponentScript>,
    kClass<CComponentSkeletalAnimation>,
    kClass<CComponentSpeedZoneInfo>,
    kClass<CComponentTeamColors>,
    kClass<CComponentTeamIcons>,
    kClass<CComponentTierInfo>,
    kClass<CComponentTimeLimitedEvent>,
    kClass<CComponentTrackInfo>,
    kClass<CComponentUpgradeComponent>,
};

}  // namespace

std::unique_ptr<CComponent> CreateDataComponent(TypeHash hash, CBinaryStream& stream)
{
    // For example, HashTypeName("Cup") goes from 42 to 613, 8086 and 105230, the number under
    // which CComponentCup is listed.
    const ComponentClass* found = std::ranges::find(kComponentClasses, hash, &ComponentClass::hash);
    if (found == std::end(kComponentClasses))
        return nullptr;
    std::unique_ptr<CComponent> component = found->create();
    // The virtual call reaches the class just made. It must consume exactly its own payload,
    // because nothing here moves the stream on afterwards.
    component->Load(stream);
    return component;
}
