#pragma once

#include "ombrel/core/ISharedMemoryBlockHeader.h"
#include "ombrel/core/SIDedCollection.h"
#include "ombrel/scene/pvs/SPVSData.h"

#include <boost/intrusive_ptr.hpp>

#include <limits>
#include <mutex>
#include <optional>

namespace ombrel::scene
{

class CPVSCollection;

enum class E_PVS_RESULT
{
    Unknown,  ///< nothing is known of this place, so everything counts as visible
    NewSet,
    SameSet,
};

/// Answers which segments may be seen from the camera. For one thread at a time.
class CPVSManagedData final : public ISharedMemoryBlockHeader<CPVSManagedData>
{
public:
    /// As a direction: back along the camera's last move.
    static constexpr core::vector3df kUnsetDirection{0.0f, 0.0f, std::numeric_limits<float>::infinity()};

    explicit CPVSManagedData(SPVSData data);

    /// The set is chosen anew only when the camera enters another cell.
    E_PVS_RESULT computeVisibility(const core::vector3df& position, const core::vector3df& direction = kUnsetDirection);
    /// Meaningful while `computeVisibility` knows a set.
    bool isSegmentVisible(uint32_t segment, uint32_t row);

    /// Run by every release: registered data dies with its last holder besides the collection.
    void beforeRelease() const;

private:
    friend class CPVSCollection;

    void expandSet(int32_t set);
    std::vector<bool> findVisibleSegments(uint32_t row) const;

    const SPVSData m_data;
    std::optional<core::vector3df> m_position;
    int32_t m_cell = SPVSData::kNone;
    int32_t m_set = SPVSData::kNone;
    std::vector<uint32_t> m_elements;                      ///< of the present set
    std::vector<std::optional<std::vector<bool>>> m_rows;  ///< built on demand, and numbered as `SRow::covered`

    mutable CPVSCollection* m_collection = nullptr;
    uint16_t m_id = core::kInvalidId;
};

/// The device's visibility data, by name. Any thread may use it.
class CPVSCollection
{
public:
    ~CPVSCollection();

    boost::intrusive_ptr<CPVSManagedData> add(std::string_view name, SPVSData data);
    boost::intrusive_ptr<CPVSManagedData> find(std::string_view name) const;

private:
    friend class CPVSManagedData;

    mutable std::mutex m_mutex;
    core::detail::SIDedCollection<boost::intrusive_ptr<CPVSManagedData>> m_entries;
};

}  // namespace ombrel::scene
