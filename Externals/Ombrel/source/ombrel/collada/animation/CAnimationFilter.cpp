/*
 * Keeps a bit mask over the tracks of a binding and combines it a whole word at a time. The bits
 * past the last track stay clear, which isEmpty relies on; invert is where they are cleared again.
 */
#include "ombrel/collada/animation/CAnimationFilter.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include <algorithm>

namespace ombrel::collada
{
namespace detail
{

CAnimationFilter::CAnimationFilter(const CAnimationBinding& binding)
    : m_binding(binding.getWeakReference()), m_trackCount(binding.getTrackCount()),
      m_mask((m_trackCount + kWordBits - 1) / kWordBits)
{
    enableAll();
}

CAnimationFilter::CAnimationFilter(const ISceneNodeAnimator& animator) : CAnimationFilter(*animator.getBinding()) {}

CAnimationFilter::CAnimationFilter(const CAnimationFilter&) = default;
CAnimationFilter::~CAnimationFilter() = default;

int CAnimationFilter::getMaskSize() const
{
    return static_cast<int>(std::max<size_t>(m_mask.size(), 1) * sizeof(uint32_t));
}

bool CAnimationFilter::isEmpty() const
{
    return std::ranges::all_of(m_mask, [](uint32_t word) { return word == 0; });
}

void CAnimationFilter::enableAll()
{
    // Going through invert leaves the unused bits of the last word clear, which filling with ones
    // would not.
    disableAll();
    invert();
}

void CAnimationFilter::disableAll()
{
    std::ranges::fill(m_mask, 0u);
}

void CAnimationFilter::disableTarget(const void* target)
{
    // Null once the binding is gone; the mask then stays as it is.
    const CAnimationBinding* binding = m_binding->get();
    for (int track = 0; binding && track < m_trackCount; ++track)
    {
        if (binding->getTarget(track) == target)
            disable(track);
    }
}

void CAnimationFilter::intersect(const CAnimationFilter& other)
{
    std::ranges::transform(m_mask, other.m_mask, m_mask.begin(), std::bit_and());
}

void CAnimationFilter::invert()
{
    std::ranges::transform(m_mask, m_mask.begin(), std::bit_not());
    // With 40 tracks the last word uses 8 bits and is cut to 0xFF. At a multiple of 32 there is
    // nothing to cut, and with no tracks back() is not called on an empty mask.
    if (const int usedBits = m_trackCount % kWordBits)
        m_mask.back() &= (1u << usedBits) - 1;
}

}  // namespace detail

AnimationFilterPtr makeFilter(const CAnimationBinding& binding)
{
    return makeCounted<detail::CAnimationFilter>(binding);
}

}  // namespace ombrel::collada
