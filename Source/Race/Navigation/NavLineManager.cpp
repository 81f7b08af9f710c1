/*
 * Owns the track's four navigation lines and its speed zones, and prepares cars to drive on them.
 * LoadTrack comes first, because it clears everything and sets the direction by which
 * LoadSpeedZones picks its zones. BuildLinesStep is then called until it returns true, and
 * PrepareCars follows once lines and zones are complete. The zone and surface queries serve the
 * speed calculations after that.
 */
#include "Race/Navigation/NavLineManager.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Race/Cars/LogicCar.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/CarCapabilities.h"
#include "Race/RaceServices.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"

namespace
{

/// The ids that the file's four lines get. The first and the last are the two directions' racing lines.
constexpr std::array<int, kNavLineCount> kForwardIds{0, 1, 2, 3};
// On a reversed track the file's last line gets id 0 and so becomes the main line, while the first
// one gets id 3.
constexpr std::array<int, kNavLineCount> kReversedIds{3, 1, 2, 0};

enum ZoneDirection : int
{
    BothDirections = 0,
    ForwardOnly = 1,
    ReversedOnly = 2,
};

constexpr float kSurfaceSearchRange = 100.0f;

}  // namespace

bool NavLineManager::LoadTrack(ombrel::io::IFileSystem& fileSystem, const std::string& fileName, bool reversed)
{
    // Clearing first means that a failed load does not leave the previous track's lines or zones
    // behind.
    Clear();
    m_reversed = reversed;

    std::optional<std::vector<uint8_t>> bytes;
    if (const auto file = fileSystem.openFile(fileName))
    {
        SkipVersionHeader(*file);
        bytes = file->readRemaining();
    }
    if (!bytes)
    {
        LogError("%s: the file cannot be read", fileName.c_str());
        return false;
    }

    ombrel::core::ByteReader reader(*bytes);
    // The reader moves on through the file, so the order of the ids is the order of the records.
    for (const int id : reversed ? kReversedIds : kForwardIds)
    {
        if (!LoadLine(id, reader))
        {
            LogError("%s: navigation line %d is empty, cut short or damaged", fileName.c_str(), id);
            // A load is all or nothing: one bad line also discards those read before it.
            Clear();
            return false;
        }
    }
    return true;
}

bool NavLineManager::LoadLine(int id, ombrel::core::ByteReader& reader)
{
    m_lines[id] = NavLine::Read(id, reader, m_reversed);
    return m_lines[id].has_value();
}

void NavLineManager::Clear()
{
    m_lines = {};
    m_zones.clear();
    m_buildCursor = 0;
}

bool NavLineManager::BuildLinesStep()
{
    if (!HasLines() || m_buildCursor == kNavLineCount)
        return true;
    // A line needs two calls before it reports that it is finished, so four lines take eight steps
    // and the eighth returns true. Spreading the work like this keeps a single call short.
    if (GetLine(m_buildCursor).BuildDrivingData())
        ++m_buildCursor;
    return m_buildCursor == kNavLineCount;
}

void NavLineManager::LoadSpeedZones(const GameObject* object)
{
    const auto* box = object ? object->GetComponent<BuiltinBoxComponent>() : nullptr;
    const auto* zone = object ? object->GetComponent<SpeedZoneInfoComponent>() : nullptr;
    if (!box || !zone || !zone->HasData())
        return;

    const int direction = zone->GetVariant();
    // A zone for the opposite direction is dropped here for good, so m_reversed must already be
    // right.
    if (direction != BothDirections && direction != (m_reversed ? ReversedOnly : ForwardOnly))
        return;

    vector3df position, size, rotation;
    box->GetBox(position, size, rotation);
    m_zones.push_back({TriggerBoxShape(position, size, rotation), zone->GetData()});
}

void NavLineManager::PrepareCars(std::span<LogicCar* const> cars)
{
    if (!HasLines())
        return;

    // Only the main line gets side vectors, and its points must already be on the floor.
    GetLine(kMainNavLine).ComputeSideVectors();
    for (std::optional<NavLine>& line : m_lines)
    {
        // Each call rewrites the line's point flags, so those that remain belong to the last car
        // in the list.
        for (LogicCar* car : cars)
            line->ComputeTargetSpeeds(*car);
    }
}

ZoneTarget NavLineManager::GetZoneTargetSpeed(const vector3df& position, const CarCapabilities& car) const
{
    ZoneTarget target;
    target.speed = static_cast<float>(car.topSpeed);
    if (car.isPlayer)
        return target;

    for (const STargetSpeedZone& zone : m_zones)
    {
        // Zones may overlap: each one that contains the position works on the target left by those
        // before it, in the order of loading.
        if (zone.box.Contains(position))
            zone.Apply(car, target);
    }
    return target;
}

float NavLineManager::GetSurfaceSpeedFactor(const LogicCar& car) const
{
    TrackCollision* collision = TrackCollision::FindInstance();
    vector3df position = car.GetPosition();
    TriangleSection floor;
    // With no collision or no floor within reach, the car counts as unhindered.
    if (!collision || !collision->GetFloorHeight(position, kSurfaceSearchRange, kSurfaceSearchRange, &floor))
        return 1.0f;
    // The leading :: is needed to reach the free function, which the member of the same name
    // hides.
    return ::GetSurfaceSpeedFactor(car.GetCapabilities(), floor.surface);
}

float NavLineManager::GetRaceLength() const
{
    return static_cast<float>(RaceServices::Get().GetLapCount()) * GetLength(kMainNavLine);
}
