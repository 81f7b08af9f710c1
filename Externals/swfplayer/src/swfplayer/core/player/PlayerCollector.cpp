/*
 * Frees script objects that reference counts alone would leak because they refer to each other. A
 * collection raises the id, the caller marks what is reachable with it, and `collectStep` then
 * sweeps the list in slices, followed by a clear pass if swept objects are still held. The cursor
 * is the next index to visit, so whatever changes the list must keep it right.
 */
#include "swfplayer/core/io/Time.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{
namespace
{

constexpr int kObjectsPerClockCheck = 1024;
// Collection ids start at 1 and grow, so this mark matches none of them.
constexpr int kNeverReached = -1;

}  // namespace

void Player::addToHeap(ASObject& object)
{
    // Stamped as reached, so that a sweep under way does not take a new object for garbage.
    object.setMark(m_collectionId);
    m_heap.push_back(&object);
    ++m_newObjectCount;
}

void Player::removeFromHeap(const ASObject& object)
{
    for (int i = m_heap.size() - 1; i >= 0; --i)
    {
        if (m_heap[i] != &object)
            continue;
        // Erasing moves later entries down by one. With the cursor at 5 and entry 2 erased, the
        // next object to visit is at 4.
        if (i <= m_collectionCursor)
            --m_collectionCursor;
        m_heap.erase(i);
        return;
    }
}

bool Player::isInHeap(const ASObject* object) const
{
    return std::find(m_heap.begin(), m_heap.end(), object) != m_heap.end();
}

void Player::beginCollection()
{
    collectStep();
    // A new id outdates every earlier mark at once, without a walk over the list.
    ++m_collectionId;
    m_newObjectCount = 0;
    m_hasSurvivors = false;
    startPass(CollectionState::Sweep);
}

void Player::markRoots()
{
    markAlive(m_global.get());
    markAlive(m_stage.get());
    m_classManager.thisAlive();
}

void Player::mark(ASObject& object)
{
    object.setMark(m_collectionId);
    m_markedUnvisited.push_back(&object);
    // A call from within `markReferences` only queues its object; the outermost call empties the
    // queue, so long chains do not deepen the stack.
    if (std::exchange(m_isMarking, true))
        return;
    while (!m_markedUnvisited.empty())
    {
        ASObject* next = m_markedUnvisited.back();
        m_markedUnvisited.pop_back();
        next->markReferences();
    }
    m_isMarking = false;
}

void Player::collectStep(uint64_t deadlineMs)
{
    if (m_collectionState == CollectionState::Idle)
        return;
    for (int visited = 1; m_collectionCursor >= 0; ++visited)
    {
        const int index = m_collectionCursor--;
        if (m_collectionState == CollectionState::Sweep)
            sweep(index);
        else
            m_heap[index]->clearRefs(m_collectionId);
        // The clock is read once per 1024 objects, so a step may overrun its deadline by that
        // many. The cursor keeps the place for the next step.
        if (visited % kObjectsPerClockCheck == 0 && m_collectionCursor >= 0 && getTicksMs() > deadlineMs)
            return;
    }
    const bool needsClearPass = m_collectionState == CollectionState::Sweep && m_hasSurvivors;
    startPass(needsClearPass ? CollectionState::Clear : CollectionState::Idle);
}

void Player::collectAll()
{
    beginCollection();
    for (const Ptr<ASObject>& object : m_heap)
        object->setMark(kNeverReached);
    // The first step sweeps the whole list; the second runs the clear pass, or returns at once if
    // none is needed.
    collectStep();
    collectStep();
}

void Player::startPass(CollectionState state)
{
    m_collectionState = state;
    m_collectionCursor = m_heap.size() - 1;
}

void Player::sweep(int index)
{
    if (!isUnreached(m_heap[index].get(), m_collectionId))
        return;
    const Ptr<ASObject> object = std::move(m_heap[index]);
    // The last entry fills the gap. The pass runs downwards, so that entry has been visited
    // already or is new.
    m_heap[index] = std::move(m_heap.back());
    m_heap.pop_back();
    object->clearRefs(m_collectionId);
    // One reference is the local `object`; more mean that something else still holds it. If A and
    // B refer to each other, A is counted as a survivor here although sweeping B then frees it.
    m_hasSurvivors |= object->getRefCount() > 1;
}

}  // namespace swfplayer
