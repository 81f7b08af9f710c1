#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/SfxSpline.h"

#include <map>
#include <span>
#include <vector>

class GameObject;

/// Links a track's sound triggers to the stretches of its sound splines that run through them, so
/// that a trigger's sound can come from the point nearest to the listener.
class SfxSplineManager : public LazySingleton<SfxSplineManager>
{
public:
    /// Replaces the splines, and forgets the triggers. The file stands after its version header.
    void Load(ombrel::io::IReadFile& file);
    /// For a track without splines.
    void Clear();

    /// Links the object to the first spline that enters its trigger box with two points in a row.
    void RegisterTriggerBox(const GameObject* object);

    bool HasSpline(int triggerId) const { return m_stretches.contains(triggerId); }
    /// `position` itself for a trigger without a stretch.
    ombrel::core::vector3df GetClosestPoint(int triggerId, const ombrel::core::vector3df& position) const;

private:
    std::vector<SfxSpline> m_splines;
    /// Views into `m_splines`, by the trigger's instance id.
    std::map<int, std::span<const ombrel::core::vector3df>> m_stretches;
};
