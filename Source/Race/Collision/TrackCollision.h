#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Data/CBinaryStream.h"
#include "Race/Collision/OctTreeTriangleSelector.h"
#include "Race/Collision/QuadTreeTriangleSelector.h"
#include "Race/Rewind/IRewindable.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
}
class CollisionBox;
class PhysicCar;
struct CarFootprint;

struct WallSegmentHit
{
    vector3df point;
    vector3df normal;
    vector3df push;  ///< The horizontal move that brings the segment's end back onto the wall.
};

struct WallContact
{
    vector3df point;
    vector3df push;  ///< Summed along the walls' normals.
};

/// How two footprints overlap. Positions and pushes are in the footprints' frame.
struct CarBoxContact
{
    std::array<vector3df, 2> push;
    std::array<uint32_t, 2> flags{};  ///< The ContactFlag sides on which each car is hit.
    vector3df corner;                 ///< Of the car that does not own the axis.
    vector3df normal;
    int owner = 0;          ///< The car along one of whose axes they are parted.
    bool sideways = false;  ///< That axis runs across the car.
};

/// One triangle list of the collision file with the tree through which it is searched.
template <class Selector>
struct TriangleSelectorEntry
{
    Selector selector;
    std::string name;
    bool enabled = true;  ///< The sun test does not look at it.
};
using FloorTriangleSelector = TriangleSelectorEntry<OctTreeTriangleSelector>;
using WallTriangleSelector = TriangleSelectorEntry<QuadTreeTriangleSelector>;
using SunVisibilityTriangleSelector = TriangleSelectorEntry<QuadTreeTriangleSelector>;

/// The floor, walls and sun occluders of the current track or menu scene; FindInstance() gives the current one.
///
/// The physics world lives as long as this does. Queries share scratch buffers, so they allocate nothing, see at most
/// 500 triangles and belong to the game thread.
class TrackCollision final : public OwnedSingleton<TrackCollision>, public IRewindable
{
public:
    static constexpr size_t kMaxQueryTriangles = 500;

    /// How ResolveWallContacts() grows the box.
    enum class Widen
    {
        None,
        Sides,
        SidesAndEnds,
    };

    TrackCollision();
    ~TrackCollision();

    /// Reads the ".cln" file into memory. False, with a log line, when it cannot be read.
    bool Load(ombrel::io::IFileSystem& fileSystem, const std::string& path);
    /// Builds the selectors and the physics world's meshes from the loaded file. False when there is none or it is
    /// damaged; every query then finds nothing.
    bool BuildSelectors();

    /// Looks from `up` above the position to `down` below it; see QueryFloor().
    bool GetFloorHeight(vector3df& position, float up, float down, TriangleSection* section = nullptr,
                        bool pickHighest = true);
    /// Whether the segment crosses the floor. If so, `position` takes the height of the highest or lowest crossing.
    bool QueryFloor(const line3df& segment, vector3df& position, TriangleSection* section = nullptr,
                    bool pickHighest = true);
    /// Only whether it does.
    bool QueryFloor(const line3df& segment) { return !CollectFloor(segment).empty(); }

    bool HasSunSelectors() const { return !m_sunSelectors.empty(); }
    /// True when no occluder lies between the two points.
    bool TestSunVisibility(const vector3df& from, const vector3df& to) const;

    /// A wall that the segment crosses, not always the nearest. Without `anySide`, only walls that face its start.
    std::optional<WallSegmentHit> IntersectWallSegment(const line3df& segment, bool anySide);
    /// Pushes the box out of the walls, one triangle at a time.
    std::optional<WallContact> ResolveWallContacts(CollisionBox& box, Widen widen = Widen::None);
    /// The triangle and the result are in the box's frame.
    static std::optional<WallContact> TestBoxTriangle(const CollisionBox& box, const triangle3df& triangle);

    /// Writes the height, surface and colour of the ground under each wheel into the box. False when no wheel stands
    /// straight above any.
    static bool ProbeWheelGround(CollisionBox& box, bool longRays);
    /// The same from one ray under the middle of the box, for cars too far away to be seen well.
    static bool ProbeCentreGround(CollisionBox& box, bool longRays);

    /// Parts two cars that overlap and hands each its share of the impact. True when they touched and reacted.
    bool CollideCars(PhysicCar& car1, PhysicCar& car2);
    /// `motion` is a car's last step in the footprints' frame; `ratio1` is the first car's share of the separation.
    static std::optional<CarBoxContact> TestCarBoxes(const CarFootprint& footprint1, const vector3df& motion1,
                                                     const CarFootprint& footprint2, const vector3df& motion2,
                                                     float ratio1);

    void ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs) override;
    void OnRewindStart() override {}
    void OnRewindEnd() override {}

private:
    bool ReadSections(CBinaryStream& stream);
    std::span<const TriangleSection> CollectFloor(const line3df& segment);
    template <class Region>
    std::span<const triangle3df> CollectWalls(const Region& region);
    std::optional<vector3df> FindWallCorrection(const PhysicCar& car, const vector3df& move);
    void PushCar(PhysicCar& car, const vector3df& move);

    float m_floorLow = 0.0f;  ///< Floor queries search between these two heights.
    float m_floorHigh = 0.0f;
    std::vector<FloorTriangleSelector> m_floorSelectors;
    std::vector<WallTriangleSelector> m_wallSelectors;
    std::vector<SunVisibilityTriangleSelector> m_sunSelectors;

    std::array<TriangleSection, kMaxQueryTriangles> m_sectionBuffer;
    std::array<triangle3df, kMaxQueryTriangles> m_triangleBuffer;
    std::array<int, kMaxQueryTriangles> m_indexBuffer{};

    std::string m_path;
    std::optional<CBinaryStream> m_stream;  ///< From Load() until BuildSelectors().
};
