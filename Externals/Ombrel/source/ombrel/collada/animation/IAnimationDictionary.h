#pragma once

#include "ombrel/IReferenceCounted.h"

#include <string_view>

namespace ombrel::collada
{
class CAnimationSet;

/// A clip within an animation set.
struct SAnimationClipID
{
    int32_t library = -1;
    int32_t clip = -1;

    bool operator==(const SAnimationClipID&) const = default;
};

/// Gives names to clips from all the libraries of a set.
class IAnimationDictionary : public IReferenceCounted
{
public:
    /// -1 for an unknown name; case matters.
    virtual int getClipIndex(std::string_view name) const = 0;
    /// Both are null when there is no such entry.
    virtual const SAnimationClipID* getClipAt(int index) const = 0;
    const SAnimationClipID* getClip(std::string_view name) const { return getClipAt(getClipIndex(name)); }

    virtual boost::intrusive_ptr<CAnimationSet> getAnimationSet() const = 0;
};

}  // namespace ombrel::collada
