#pragma once

#include "ombrel/collada/animation/CAnimationFilter.h"
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"

#include <functional>

namespace ombrel::collada
{

/// What a handler is given in place of the write that it takes over.
struct SHandledValue
{
    const CAnimationTrackEx* track = nullptr;
    void* target = nullptr;
    const animation_track::CApplicatorInfo* info = nullptr;
    SAnimationTrackHandlingType handlingType;
    const void* value = nullptr;  ///< of the track's value type, and aligned for it
};

/// Lets a client take over chosen tracks of a binding, which installs the table with `setTrackHandlers`.
/// A handler of handling type 0 gets the track's values; any other type makes the animators measure motion for it.
class CAnimationTrackHandlers : public IReferenceCounted
{
public:
    using Handler = std::function<void(const SHandledValue&)>;

    /// The animator must be bound. No track is handled yet.
    explicit CAnimationTrackHandlers(const ISceneNodeAnimator& animator);
    ~CAnimationTrackHandlers() override;

    /// An empty handler gives the track back.
    void setHandler(int track, Handler handler, SAnimationTrackHandlingType type = {});
    void bindAll(const Handler& handler, SAnimationTrackHandlingType type = {});
    /// The tracks of exactly that E_ANIMATION_TARGET that write into `target`.
    void bindTarget(const void* target, uint32_t targetType, const Handler& handler,
                    SAnimationTrackHandlingType type = {});

    const Handler& getHandler(int track) const { return m_entries[track].handler; }
    SAnimationTrackHandlingType getHandlingType(int track) const { return m_entries[track].type; }
    /// The tracks whose handlers take motion.
    const detail::CAnimationFilter& getHandledFilter() const { return m_handledFilter; }

private:
    struct SEntry
    {
        Handler handler;
        SAnimationTrackHandlingType type;
    };

    boost::intrusive_ptr<IWeakReference> m_binding;
    std::vector<SEntry> m_entries;
    detail::CAnimationFilter m_handledFilter;
};

}  // namespace ombrel::collada
