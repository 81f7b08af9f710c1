#pragma once

#include "ombrel/IReferenceCounted.h"

#include <vector>

namespace ombrel::collada
{
class CAnimationBinding;
class ISceneNodeAnimator;
class IWeakReference;

namespace detail
{

/// One bit for each track of a binding: set to play the track, clear to leave it out. A new filter enables all.
/// It does not keep the binding alive. Filters that are combined must be of the same binding.
class CAnimationFilter : public IReferenceCounted
{
public:
    explicit CAnimationFilter(const CAnimationBinding& binding);
    /// The animator must be bound.
    explicit CAnimationFilter(const ISceneNodeAnimator& animator);
    CAnimationFilter(const CAnimationFilter&);
    ~CAnimationFilter() override;

    /// Bytes; an empty mask counts as one word.
    int getMaskSize() const;
    bool isEnabled(int track) const { return m_mask[track / kWordBits] >> track % kWordBits & 1; }
    bool isEmpty() const;

    void enableAll();
    void disableAll();
    void enable(int track) { m_mask[track / kWordBits] |= 1u << track % kWordBits; }
    void disable(int track) { m_mask[track / kWordBits] &= ~(1u << track % kWordBits); }
    /// Disables the tracks that write into that object; a node is passed as its `scene::ISceneNode*`.
    void disableTarget(const void* target);

    void assign(const CAnimationFilter& other) { m_mask = other.m_mask; }
    void intersect(const CAnimationFilter& other);
    void invert();

private:
    static constexpr int kWordBits = 32;

    boost::intrusive_ptr<IWeakReference> m_binding;
    int m_trackCount = 0;
    std::vector<uint32_t> m_mask;  ///< no bit beyond the last track is set
};

}  // namespace detail

using AnimationFilterPtr = boost::intrusive_ptr<detail::CAnimationFilter>;

AnimationFilterPtr makeFilter(const CAnimationBinding& binding);

}  // namespace ombrel::collada
