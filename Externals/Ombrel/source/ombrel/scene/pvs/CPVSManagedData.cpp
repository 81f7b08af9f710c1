/*
 * Finds what can be seen from a position by looking it up in a precomputed binary blob.
 * `computeVisibility` walks a tree to the cell, picks one of the cell's sets by position or
 * direction, and expands that set into a list of elements. `isSegmentVisible` turns this list into
 * flags for a row when the row is first asked about, and keeps them until the cell changes. The
 * collection shares the data by name and drops an entry when its last outside user lets go.
 */
#include "ombrel/scene/pvs/CPVSManagedData.h"

#include "ombrel/core/ByteReader.h"

#include <algorithm>
#include <bit>
#include <set>
#include <utility>

namespace ombrel::scene
{
namespace
{

using core::ByteReader;
using core::vector3df;

constexpr int32_t kNone = SPVSData::kNone;
// Marks a cell without a box, and also serves as the answer of a grid lookup that found nothing.
constexpr uint16_t kNoIndex = 0xFFFF;

// An inner node with control 9 splits axis 1 and has its first child 2 nodes further on. A leaf's
// control is exactly 3.
struct STreeNode
{
    static constexpr uint32_t kLeaf = 3;

    uint32_t control;  ///< the axis in the low two bits, and the distance to the first child above them
    uint32_t value;    ///< the split as a float, or a leaf's cell
};

// The first set has three uses: the set itself if the cell has no box, the base that grid values
// are added to, and the start of the sample regions.
struct SCell
{
    int32_t firstSet;
    uint16_t sampleRegionEnd;
    uint16_t box;
};

struct SSampleRegion
{
    core::aabbox3df box;
    vector3df reference;
    uint8_t padding[12];
};

struct SCellBox
{
    core::aabbox3df box;
    // Offsets in bytes, relative to the start of the face grids and not to the blob.
    uint32_t faceGrids[3][2];  ///< by axis, the negative side first
};

/// A stretch of one grid coordinate.
struct SRun
{
    static constexpr uint8_t kFinal = 0x80;

    // Holds for the coordinates from `first` to `last`, both included. The high bit of `last` ends
    // the list, which leaves seven bits for the coordinate.
    uint16_t value;
    uint8_t first;
    uint8_t last;
};

// Packs three numbers into 64 bits, with the extra list spread over both words. A high word of
// 0x10000502 and a low word of 0x00300000 give row 1, segment 5 and extra list 0x2003.
struct SElement
{
    static constexpr uint32_t kNoSegment = 0xFFFFF;

    uint32_t getRow() const { return high >> 28; }
    uint32_t getSegment() const { return high >> 8 & kNoSegment; }
    uint32_t getExtraList() const { return (high & 0xFF) << 12 | low >> 20; }

    uint32_t low;
    uint32_t high;
};

// Records are read straight from the blob and indexed by their size, so a change of layout would
// shift every later record.
static_assert(sizeof(SCell) == 8 && sizeof(SSampleRegion) == 48 && sizeof(SCellBox) == 48 && sizeof(SRun) == 4);

ByteReader readerAt(const SPVSData& data, size_t offset)
{
    ByteReader reader(data.blob);
    reader.seek(offset);
    return reader;
}

/// Nothing for a record that lies outside the blob.
template <class Record>
std::optional<Record> readRecord(const SPVSData& data, uint32_t table, size_t index)
{
    ByteReader reader = readerAt(data, table + index * sizeof(Record));
    const auto record = reader.read<Record>();
    return reader.ok() ? std::optional(record) : std::nullopt;
}

/// A reader for the item that a table of offsets points at.
ByteReader followOffset(const SPVSData& data, uint32_t table, uint32_t index)
{
    // A missing table entry becomes a huge offset, because 0 would lead to the data at the blob's
    // start.
    return readerAt(data, readRecord<uint32_t>(data, table, index).value_or(UINT32_MAX));
}

// Each step moves forward. At node 0 with control 5 and a split of 2.0, a Y of 2 leads to node 1
// and a Y of 3 to node 2.
int32_t findCell(const SPVSData& data, const vector3df& position)
{
    if (!data.bounds.contains(position))
        return kNone;
    for (size_t index = 0; const auto node = readRecord<STreeNode>(data, data.cellTree, index);)
    {
        if (node->control == STreeNode::kLeaf)
            return static_cast<int32_t>(node->value);
        const uint32_t axis = node->control & 3;
        const uint32_t distance = node->control >> 2;
        // There is no fourth axis to compare, and a distance of 0 could keep the walk on the same
        // node for ever.
        if (axis > 2 || distance == 0)
            break;
        index += distance + (position[axis] > std::bit_cast<float>(node->value));
    }
    return kNone;
}

// Regions may overlap, so the one with the nearest reference point wins, and the earlier one if
// they are equally near. The caller uses the region's index as the set.
int32_t findSampleRegion(const SPVSData& data, const SCell& cell, const vector3df& position)
{
    int32_t nearest = kNone;
    float nearestDistance = core::kFloatMax;
    for (int32_t index = std::max(cell.firstSet, 0); index < cell.sampleRegionEnd; ++index)
    {
        const auto region = readRecord<SSampleRegion>(data, data.sampleRegions, static_cast<size_t>(index));
        if (region && region->box.contains(position) &&
            region->reference.getDistanceSquared(position) < nearestDistance)
        {
            nearest = index;
            nearestDistance = region->reference.getDistanceSquared(position);
        }
    }
    return nearest;
}

// Takes the reader by value, so the caller's own stays at the start of the list. The first run
// that fits wins.
uint16_t findRunValue(ByteReader runs, int coordinate)
{
    for (SRun run = runs.read<SRun>(); runs.ok(); run = runs.read<SRun>())
    {
        if (run.first <= coordinate && coordinate <= (run.last & ~SRun::kFinal))
            return run.value;
        if (run.last & SRun::kFinal)
            break;
    }
    return kNoIndex;
}

/// The value of the grid square in which the line of sight leaves the cell's box.
uint16_t findExitValue(const SPVSData& data, const SCellBox& cell, const vector3df& position,
                       const vector3df& direction)
{
    std::optional<size_t> exitAxis;
    float exitTime = core::kFloatMax;
    for (size_t axis = 0; axis < 3; ++axis)
    {
        if (core::nearlyZero(direction[axis]))
            continue;
        // The wall that is reached first is the exit. In a box from 0 to 10, going from (5, 5, 5)
        // along (1, 2, 0) reaches the X wall at time 5 and the Y wall at 2.5, so the exit is on
        // the Y side; Z is skipped to avoid a division by zero.
        const float wall = (direction[axis] >= 0 ? cell.box.Max : cell.box.Min)[axis];
        if (const float time = (wall - position[axis]) / direction[axis]; time < exitTime)
        {
            exitAxis = axis;
            exitTime = time;
        }
    }
    if (!exitAxis)
        return kNoIndex;

    ByteReader grid = readerAt(data, size_t{data.faceGrids} + cell.faceGrids[*exitAxis][direction[*exitAxis] >= 0]);
    const bool axesSwapped = grid.readU8() != 0;
    const size_t rowCount = grid.readU8();
    const int resolution = grid.readU8();
    const auto getCoordinate = [&](bool second) {
        // The two axes of the face follow the exit axis in cyclic order. For an exit through Y the
        // first coordinate is Z and the second X, or the reverse if the grid says so.
        const size_t axis = (*exitAxis + (second == axesSwapped ? 1 : 2)) % 3;
        const float place = position[axis] + exitTime * direction[axis] - cell.box.Min[axis];
        const int square = core::truncateToInt(static_cast<float>(resolution) * place / cell.box.getSize()[axis]);
        // A point on the far edge would fall outside: with a resolution of 8, the place 10 in a
        // size of 10 gives 8, which becomes 7.
        return std::max(0, std::min(square, resolution - 1));
    };

    const uint16_t firstRun = findRunValue(grid, getCoordinate(false));
    if (firstRun == kNoIndex)
        return kNoIndex;
    // The first list has `rowCount` runs, and its value counts runs from its end. With 3 rows and
    // a value of 2, the second list starts 5 runs on.
    grid.skip((rowCount + firstRun) * sizeof(SRun));
    return findRunValue(grid, getCoordinate(true));
}

int32_t findSet(const SPVSData& data, int32_t cellIndex, const vector3df& position, const vector3df& direction)
{
    const auto cell =
        cellIndex < 0 ? std::nullopt : readRecord<SCell>(data, data.cells, static_cast<size_t>(cellIndex));
    if (!cell)
        return kNone;
    if (cell->box == kNoIndex)
        return cell->firstSet;
    // Without a direction there is no exit face, so the position alone must decide.
    if (core::nearlyEqual(direction, {}))
        return findSampleRegion(data, *cell, position);

    const auto box = readRecord<SCellBox>(data, data.cellBoxes, cell->box);
    const uint16_t value = box ? findExitValue(data, *box, position, direction) : kNoIndex;
    // Grid values count from 1: a first set of 40 and a value of 3 give set 42.
    return value == kNoIndex ? kNone : static_cast<int32_t>(int64_t{cell->firstSet} + value - 1);
}

}  // namespace

// The row cache takes its size from `m_data`, not from the moved parameter, so `m_data` must be
// initialized first.
CPVSManagedData::CPVSManagedData(SPVSData data) : m_data(std::move(data)), m_rows(m_data.rows.size()) {}

E_PVS_RESULT CPVSManagedData::computeVisibility(const vector3df& position, const vector3df& direction)
{
    // On the first call the previous position is the current one, so an unset direction becomes
    // zero and a cell with a box is looked up by sample region.
    const vector3df previous = std::exchange(m_position, position).value_or(position);
    const int32_t cell = findCell(m_data, position);
    // The set is chosen only on a change of cell. Moving or turning within a cell keeps it,
    // whatever the direction.
    if (std::exchange(m_cell, cell) == cell)
        return m_set == kNone ? E_PVS_RESULT::Unknown : E_PVS_RESULT::SameSet;

    m_set = findSet(m_data, cell, position, direction == kUnsetDirection ? previous - position : direction);
    m_elements.clear();
    // The cached flags came from the old elements. If no set is found, the list stays empty and
    // covered segments count as hidden.
    std::fill(m_rows.begin(), m_rows.end(), std::nullopt);
    if (m_set == kNone)
        return E_PVS_RESULT::Unknown;
    expandSet(m_set);
    return E_PVS_RESULT::NewSet;
}

// A set may include others, which are worked off from a list of pending ones. Remembering the
// known sets keeps shared sets from being read twice and circular ones from looping.
void CPVSManagedData::expandSet(int32_t set)
{
    constexpr uint8_t kLongDelta = 255;

    std::vector<bool> listed(m_data.nextElements.size());
    const auto listElements = [&](size_t segment) {
        // A chain ends at an index outside the table, which a negative number becomes through the
        // cast, or at an element already listed, whose followers have been listed with it.
        for (auto element = static_cast<uint32_t>(m_data.firstElements[segment]);
             element < listed.size() && !listed[element]; element = static_cast<uint32_t>(m_data.nextElements[element]))
        {
            listed[element] = true;
            m_elements.push_back(element);
        }
    };

    std::set<uint32_t> known{static_cast<uint32_t>(set)};
    std::vector<uint32_t> pending(known.begin(), known.end());
    while (!pending.empty())
    {
        ByteReader reader = followOffset(m_data, m_data.sets, pending.back());
        pending.pop_back();
        // The included sets come as two bytes each, high byte first, up to a zero byte. The top
        // bit is dropped, so 0x81 0x05 means set 261, and 0x80 0x05 can mean set 5 without looking
        // like the end.
        while (const uint32_t high = reader.readU8())
            if (const uint32_t included = (high & 0x7F) << 8 | reader.readU8(); known.insert(included).second)
                pending.push_back(included);

        size_t segmentEnd = 0;
        while (const uint8_t delta = reader.readU8())
        {
            // The running sum is the segment plus one, as a delta of 0 ends the list. Deltas of 3
            // and 2 give segments 2 and 4; a byte of 255 says that a 16-bit delta follows.
            segmentEnd += delta == kLongDelta ? reader.readU16() : delta;
            if (segmentEnd - 1 < m_data.firstElements.size())
                listElements(segmentEnd - 1);
        }
    }
}

// The row must be within the data's range, which `isSegmentVisible` checks before it calls.
std::vector<bool> CPVSManagedData::findVisibleSegments(uint32_t row) const
{
    const SPVSData::SRow& range = m_data.rows[row - m_data.firstRow];
    std::vector<bool> visible(range.covered.size());
    const auto mark = [&](uint32_t segment) {
        // A segment before the first one wraps to a huge number and fails this test too.
        if (segment - range.firstSegment < visible.size())
            visible[segment - range.firstSegment] = true;
    };

    for (const uint32_t index : m_elements)
    {
        const auto element = readRecord<SElement>(m_data, m_data.elements, index);
        if (!element || element->getRow() != row || element->getSegment() == SElement::kNoSegment)
            continue;
        mark(element->getSegment());
        ByteReader extras = followOffset(m_data, m_data.extraLists, element->getExtraList());
        // The count comes from the blob, so the loop also stops where the data ends.
        for (uint32_t count = extras.readU32(); count > 0 && extras.holds(sizeof(uint32_t)); --count)
            mark(extras.readU32());
    }
    return visible;
}

bool CPVSManagedData::isSegmentVisible(uint32_t segment, uint32_t row)
{
    const uint32_t rowIndex = row - m_data.firstRow;
    if (rowIndex >= m_rows.size())
        return false;
    const SPVSData::SRow& range = m_data.rows[rowIndex];
    const uint32_t place = segment - range.firstSegment;
    // The data says nothing about these segments, so they count as visible, whereas a row outside
    // the data does not.
    if (place >= range.covered.size() || !range.covered[place])
        return true;
    if (!m_rows[rowIndex])
        m_rows[rowIndex] = findVisibleSegments(row);
    return (*m_rows[rowIndex])[place];
}

void CPVSManagedData::beforeRelease() const
{
    if (!m_collection)
        return;
    const std::lock_guard guard(m_collection->m_mutex);
    // Two references are the collection's and one other. The back pointer is cleared before the
    // removal, because dropping the collection's reference may lead back here, and the early
    // return then avoids locking the mutex again.
    if (getReferenceCount() == 2)
        std::exchange(m_collection, nullptr)->m_entries.remove(m_id, true);
}

CPVSCollection::~CPVSCollection()
{
    // Data still held elsewhere outlives the collection and must not reach for its mutex later.
    m_entries.forEach([](const auto& entry) { entry.value->m_collection = nullptr; });
}

boost::intrusive_ptr<CPVSManagedData> CPVSCollection::add(std::string_view name, SPVSData data)
{
    boost::intrusive_ptr<CPVSManagedData> managed(new CPVSManagedData(std::move(data)));
    const std::lock_guard guard(m_mutex);
    managed->m_id = m_entries.insert(name, managed);
    // If the insertion gives no valid ID, the caller still gets the data, but it is not tied to
    // the collection.
    if (managed->m_id != core::kInvalidId)
        managed->m_collection = this;
    return managed;
}

boost::intrusive_ptr<CPVSManagedData> CPVSCollection::find(std::string_view name) const
{
    // The same mutex guards the removal in `beforeRelease`, so a lookup cannot run in the middle
    // of one.
    const std::lock_guard guard(m_mutex);
    return m_entries.find(name);
}

}  // namespace ombrel::scene
