/*
 * Chooses a level by how much of the screen a box covers. The eye's position relative to the box
 * gives a region code, the code gives the corners of the outline, and these are projected and
 * summed to an area. select compares that area with the falling thresholds, and createSubset
 * derives a selector from some of them.
 */
#include "ombrel/scene/lod/CProjectedAreaLODSelector.h"

#include "ombrel/core/vector2d.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <algorithm>
#include <numeric>

namespace ombrel::scene
{
namespace
{

constexpr float kAreaFromInside = -1.0f;
constexpr float kThresholdLimit = 4294967296.0f;

/// The corners that outline a box, by the code of `getRegionCode` (Schmalstieg and Tobler). Corners 0 to 3 go round
/// the face at minimum Z from the box's minimum on, first along X; 4 to 7 go round the opposite face.
constexpr auto kSilhouettes = [] {
    constexpr std::pair<int, std::string_view> kRows[] = {
        {1, "0473"},    {2, "1265"},    {4, "0154"},    {5, "015473"},  {6, "012654"},  {8, "2376"},    {9, "047623"},
        {10, "123765"}, {16, "4567"},   {17, "045673"}, {18, "126745"}, {20, "015674"}, {21, "015673"}, {22, "012674"},
        {24, "237456"}, {25, "045623"}, {26, "123745"}, {32, "0321"},   {33, "047321"}, {34, "032651"}, {36, "032154"},
        {37, "154732"}, {38, "032654"}, {40, "037621"}, {41, "047621"}, {42, "037651"}};
    std::array<std::string_view, 64> table;
    // The 26 rows match the regions around a box: 6 faces, 12 edges and 8 corners. Code 0, the eye
    // within the box, keeps the empty outline.
    table.fill("");
    for (const auto& [code, corners] : kRows)
        table[code] = corners;
    return table;
}();

/// The same corners as `aabbox3d::getCorner` numbers them.
constexpr unsigned kCornerIndices[] = {0, 1, 3, 2, 4, 5, 7, 6};

// Two bits per axis tell on which side the eye lies; below minimum X and above maximum Y gives 1 +
// 8 = 9. An eye exactly on a face counts as between the two.
unsigned getRegionCode(const core::vector3df& eye, const core::aabbox3df& box)
{
    return (eye.X < box.Min.X) | (eye.X > box.Max.X) << 1 | (eye.Y < box.Min.Y) << 2 | (eye.Y > box.Max.Y) << 3 |
           (eye.Z > box.Max.Z) << 4 | (eye.Z < box.Min.Z) << 5;
}

}  // namespace

float CProjectedAreaLODSelector::getProjectedArea(const CCameraSceneNode& camera, const core::aabbox3df& box)
{
    const std::string_view silhouette = kSilhouettes[getRegionCode(camera.getWorldPosition(), box)];
    if (silhouette.empty())
        return kAreaFromInside;

    const core::matrix4f toClip = camera.getProjectionMatrix() * camera.getViewMatrix();
    const auto project = [&](char digit) {
        // The outline for code 1, "0473", becomes corners 0, 4, 6 and 2, which all lie at minimum
        // X.
        const core::vector3df corner = box.getCorner(kCornerIndices[digit - '0']);
        const core::vector4d<float> clip = toClip * core::vector4d<float>(corner.X, corner.Y, corner.Z, 1.0f);
        return core::vector2df(clip.X, clip.Y) / clip.W;
    };

    float doubleArea = 0.0f;
    // Starting from the last corner closes the polygon.
    core::vector2df previous = project(silhouette.back());
    for (const char digit : silhouette)
    {
        const core::vector2df point = project(digit);
        // Trapezoid sum, positive when the corners run counterclockwise. The full screen from -1
        // to 1 adds up to 8, and half of that is 4.
        doubleArea += (previous.Y + point.Y) * (previous.X - point.X);
        previous = point;
    }
    return doubleArea * 0.5f;
}

int CProjectedAreaLODSelector::select(const CCameraSceneNode* camera, const core::aabbox3df& box, int currentLevel,
                                      float) const
{
    const float area = camera ? getProjectedArea(*camera, box) : 0.0f;
    // Thresholds 2 and 0.5 with an area of 1 give level 1. An area equal to a threshold does not
    // reach it.
    const auto reached =
        std::find_if(m_thresholds.begin(), m_thresholds.end(), [area](float threshold) { return threshold < area; });
    const auto level = static_cast<int>(reached - m_thresholds.begin());
    // A finer level must be passed by its hysteresis too: coming from level 2, an area of 0.55
    // against threshold 0.5 with hysteresis 0.1 stays at 2. The test for end comes first because
    // level is no valid index there.
    const bool barelyFiner =
        reached != m_thresholds.end() && level < currentLevel && area - m_hysteresis[level] < *reached;
    return barelyFiner ? level + 1 : level;
}

boost::intrusive_ptr<ILODSelector> CProjectedAreaLODSelector::createSubset(uint32_t mask, bool takeLeading) const
{
    // Bit i keeps threshold i: mask 5 on thresholds 2, 1 and 0.5 keeps 2 and 0.5, while
    // takeLeading replaces them by the first two, 2 and 1.
    std::vector<size_t> kept = getMaskedIndices(mask, m_thresholds.size());
    if (takeLeading)
        std::iota(kept.begin(), kept.end(), 0);

    const auto subset = makeCounted<CProjectedAreaLODSelector>();
    // A single threshold at or over the limit leaves the subset with none, and so with one level.
    if (std::all_of(kept.begin(), kept.end(), [this](size_t i) { return m_thresholds[i] < kThresholdLimit; }))
        subset->copyThresholds(*this, kept);
    return subset;
}

}  // namespace ombrel::scene
