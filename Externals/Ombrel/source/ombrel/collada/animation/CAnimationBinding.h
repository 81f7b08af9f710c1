#pragma once

#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/CAnimationTrackHandlers.h"
#include "ombrel/collada/animation/ChannelTargets.h"

#include <array>

namespace ombrel::collada
{

/// Reaches a binding without keeping it alive.
class IWeakReference : public IReferenceCounted
{
public:
    /// Null once the binding is gone.
    CAnimationBinding* get() const { return m_binding; }

private:
    friend class CAnimationBinding;

    CAnimationBinding* m_binding = nullptr;
};

/// The enabled tracks of a binding that have a target.
enum class E_TRACK_LIST
{
    All,
    Handled,   ///< those whose handler takes motion
    Unhandled  ///< the others
};

/// Links the channels of an animation set to the objects of one scene, which it keeps alive, all but the bound node.
/// A blender and its children share one binding.
class CAnimationBinding : public IReferenceCounted
{
public:
    CAnimationBinding(scene::ISceneNode& node, ISceneNodeAnimator& animator);
    CAnimationBinding(const CAnimationBinding&) = delete;
    ~CAnimationBinding() override;

    const boost::intrusive_ptr<IWeakReference>& getWeakReference() const { return m_weakReference; }
    const CAnimationSet& getSet() const { return *m_set; }
    int getTrackCount() const { return static_cast<int>(m_targets.size()); }
    const CAnimationTrackEx& getTrack(int track) const { return *m_set->getTrack(track); }
    /// Null when the scene lacks the channel's target.
    void* getTarget(int track) const { return m_targets[track].object; }
    const animation_track::CApplicatorInfo* getApplicatorInfo(int track) const { return m_targets[track].info.get(); }

    /// Null enables every track.
    const AnimationFilterPtr& getFilter() const { return m_filter; }
    void setFilter(AnimationFilterPtr filter);
    const boost::intrusive_ptr<CAnimationTrackHandlers>& getTrackHandlers() const { return m_trackHandlers; }
    void setTrackHandlers(boost::intrusive_ptr<CAnimationTrackHandlers> handlers);

    /// Call this after enabling tracks in the installed filter.
    void invalidateTrackLists() { m_listsDirty = true; }
    void updateTrackLists();
    /// As of the last update; ascending.
    const std::vector<int>& getTrackList(E_TRACK_LIST list) const { return m_lists[static_cast<size_t>(list)]; }

    /// Calls `visit(track)` for the tracks of the list that pass the filter as it is now.
    template <class Visit>
    void forEachTrack(E_TRACK_LIST list, Visit&& visit) const
    {
        for (const int track : getTrackList(list))
        {
            if (passesFilter(track))
                visit(track);
        }
    }

    bool hasTracks(E_TRACK_LIST list) const;
    bool hasHandler(int track) const { return m_trackHandlers && m_trackHandlers->getHandler(track); }

    /// Hands a value to the track's handler or, without one, writes it into the target.
    void applyValue(int track, const void* value) const;

    /// Puts another filter in place for the length of a scope; the lists stay as they are.
    class CScopedFilter
    {
    public:
        CScopedFilter(CAnimationBinding& binding, const AnimationFilterPtr& filter)
            : m_binding(binding), m_saved(std::exchange(binding.m_filter, filter))
        {
        }
        CScopedFilter(const CScopedFilter&) = delete;
        ~CScopedFilter() { m_binding.m_filter = std::move(m_saved); }

    private:
        CAnimationBinding& m_binding;
        AnimationFilterPtr m_saved;
    };

private:
    bool passesFilter(int track) const { return !m_filter || m_filter->isEnabled(track); }

    boost::intrusive_ptr<IWeakReference> m_weakReference;
    boost::intrusive_ptr<CAnimationSet> m_set;
    std::vector<SChannelTarget> m_targets;
    AnimationFilterPtr m_filter;
    boost::intrusive_ptr<CAnimationTrackHandlers> m_trackHandlers;
    std::array<std::vector<int>, 3> m_lists;
    bool m_listsDirty = true;
};

}  // namespace ombrel::collada
