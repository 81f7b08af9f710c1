#pragma once

#include "swfplayer/core/memory/Array.h"
#include "swfplayer/render/DrawItem.h"

#include <optional>
#include <vector>

namespace swfplayer
{

struct BatchedItem
{
    DrawItem item;
    DrawState state;
    std::optional<Matrix4> matrix3D;
};

/// Consecutive items that need the same state of the graphics card.
struct BatchRun
{
    uint64_t key = 0;
    Rect bounds;  ///< on the stage
    int first = 0;
    int count = 0;
    bool isHead = true;  ///< false once it stands behind a run with the same key
};

/// Items that wait to be drawn.
class DrawBatch
{
public:
    using Order = Array<int, 128>;

    void add(BatchedItem item, const Rect& stageBounds);
    void clear();

    /// The numbers of the runs in the order to draw them: equal keys together, as far as no overlapping runs change
    /// places.
    Order reorder();

    const BatchRun& getRun(int index) const { return m_runs[index]; }
    std::span<const BatchedItem> getItems(const BatchRun& run) const
    {
        return {&m_items[run.first], size_t(run.count)};
    }

    /// Of everything in the batch.
    Rect getBounds() const;

private:
    std::vector<BatchedItem> m_items;
    std::vector<BatchRun> m_runs;
};

}  // namespace swfplayer
