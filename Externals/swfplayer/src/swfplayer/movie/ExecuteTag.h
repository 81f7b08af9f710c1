#pragma once

#include "swfplayer/core/memory/Heap.h"

#include <cstdint>
#include <memory>
#include <span>

namespace swfplayer
{

class SpriteInstance;

/// Identifies a placement: the depth in the high half, the character id in the low. Id -1 stands for any character.
constexpr uint32_t makePlacementKey(int depth, int id)
{
    return static_cast<uint32_t>(depth) << 16 | static_cast<uint16_t>(id);
}

constexpr uint32_t kNoPlacementKey = 0xFFFFFFFF;

/// A control tag: something that a frame does to the clip that plays it.
class ExecuteTag : public HeapObject
{
public:
    virtual ~ExecuteTag() = default;

    /// The frame is played.
    virtual void execute(SpriteInstance& clip) = 0;
    /// The frame is jumped over: only the display list changes.
    virtual void executeState(SpriteInstance& clip) { execute(clip); }
    /// The timeline goes back past the tag's frame.
    virtual void executeStateReverse(SpriteInstance& clip, int /*frame*/) { executeState(clip); }

    virtual bool isRemoveTag() const { return false; }
    virtual bool isActionTag() const { return false; }
    virtual bool isPlaceTag() const { return false; }
    virtual uint32_t getDepthIdOfReplaceOrAddTag() const { return kNoPlacementKey; }
    /// The depth that a placement tag works on, or -1.
    virtual int getDepth() const { return -1; }
};

/// The control tags of one frame, in the order of the file.
using TagList = std::span<const std::unique_ptr<ExecuteTag>>;

}  // namespace swfplayer
