/*
 * Finds which part of a sound spline runs through a trigger box and later returns the point of
 * that part nearest to a position. The splines must be loaded before triggers are registered,
 * because the stretches are views into their points.
 */
#include "Data/SfxSplineManager.h"

#include "Data/Components/BuiltinComponents.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/ITriggerVolume.h"

#include <algorithm>
#include <utility>

using ombrel::core::vector3df;

void SfxSplineManager::Load(ombrel::io::IReadFile& file)
{
    Clear();
    for (SfxSpline spline; spline.Load(file);)
        m_splines.push_back(std::exchange(spline, {}));
}

void SfxSplineManager::Clear()
{
    // Goes before the splines, so that no view outlives its points.
    m_stretches.clear();
    m_splines.clear();
}

void SfxSplineManager::RegisterTriggerBox(const GameObject* object)
{
    if (!object)
        return;
    // The cast goes sideways from the component to the interface, and is null if either is absent.
    const auto* box =
        dynamic_cast<const ITriggerVolume*>(object->GetComponent(CComponentBuiltinCollisionBox::kTypeHash));
    if (!box)
        return;

    const auto isInside = [box](const vector3df& point) { return box->Contains(point); };
    for (const SfxSpline& spline : m_splines)
    {
        const std::vector<vector3df>& points = spline.GetPoints();
        // Takes the first unbroken run of points inside the box. If points 3 to 5 are inside, the
        // stretch holds those three. If only point 3 is, the next spline is tried, even when this
        // one enters the box again later.
        const auto first = std::find_if(points.begin(), points.end(), isInside);
        const auto end = std::find_if_not(first, points.end(), isInside);
        if (end - first >= 2)
        {
            m_stretches[object->GetInstanceId()] = {first, end};
            return;
        }
    }
}

vector3df SfxSplineManager::GetClosestPoint(int triggerId, const vector3df& position) const
{
    const auto stretch = m_stretches.find(triggerId);
    if (stretch == m_stretches.end())
        return position;
    // A stored stretch has at least two points, so there is always a smallest element to
    // dereference.
    return *std::ranges::min_element(stretch->second, {},
                                     [&](const vector3df& point) { return point.getDistanceSquared(position); });
}
