#include "swfplayer/render/DrawBatch.h"

namespace swfplayer
{
namespace
{

/// Equal for items that can share a draw call.
uint64_t makeSortKey(const BatchedItem& entry)
{
    const DrawState& state = entry.state;
    const uint64_t key = uint64_t(entry.item.kind) | uint64_t(state.blendMode) << 8;
    switch (entry.item.kind)
    {
    case DrawItem::Kind::Character: return key;
    case DrawItem::Kind::LineStrip: return key | static_cast<uint64_t>(state.lineWidth) << 32;
    default:
        return state.bitmap ? key | uint64_t(state.clampBitmap) << 16 | uint64_t(state.bitmap->getSerial()) << 32 : key;
    }
}

}  // namespace

void DrawBatch::add(BatchedItem item, const Rect& stageBounds)
{
    const uint64_t key = makeSortKey(item);
    if (m_runs.empty() || item.item.kind == DrawItem::Kind::Character || key != m_runs.back().key)
        m_runs.push_back({.key = key, .bounds = Rect::empty(), .first = static_cast<int>(m_items.size())});

    m_runs.back().bounds.unite(stageBounds);
    ++m_runs.back().count;
    m_items.push_back(std::move(item));
}

void DrawBatch::clear()
{
    m_items.clear();
    m_runs.clear();
}

// Each run, from the last to the first, moves back past runs that it does not overlap: to just behind the last one
// with its key, or else to just before the last head, where it parts no runs that were brought together.
DrawBatch::Order DrawBatch::reorder()
{
    const int count = static_cast<int>(m_runs.size());
    Order order;
    order.resize(count);
    for (int index = count - 1; index >= 0; --index)
    {
        BatchRun& run = m_runs[index];
        int beforeHead = index;
        std::optional<int> behindPartner;
        for (int place = index + 1; place < count && !run.bounds.touches(m_runs[order[place]].bounds); ++place)
        {
            const BatchRun& later = m_runs[order[place]];
            if (later.isHead)
                beforeHead = place - 1;
            if (later.key == run.key)
                behindPartner = place;
        }

        run.isHead = !behindPartner;
        const int target = behindPartner.value_or(beforeHead);
        std::copy(order.begin() + index + 1, order.begin() + target + 1, order.begin() + index);
        order[target] = index;
    }
    return order;
}

Rect DrawBatch::getBounds() const
{
    Rect bounds = Rect::empty();
    for (const BatchRun& run : m_runs)
        bounds.unite(run.bounds);
    return bounds;
}

}  // namespace swfplayer
