#pragma once

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

struct SSkinInfluence
{
    float weight;
    uint16_t vertex;  ///< counted within the mesh buffer
    uint16_t reserved;
};
static_assert(sizeof(SSkinInfluence) == 8);

/// The vertices of one mesh buffer that one joint moves.
struct SJointInfluences
{
    bool validate(CRecordChecker& check) const { return check(influences); }

    Table<SSkinInfluence> influences;
};

/// A skin's block of influence lists starts with one of these for each mesh buffer.
struct SBufferInfluences
{
    static constexpr uint32_t kJointCountMask = 0x1FFFFFFF;

    bool validate(CRecordChecker& check) const { return check.array(joints, countAndFlags & kJointCountMask); }
    std::span<const SJointInfluences> getJoints() const { return {joints.get(), countAndFlags & kJointCountMask}; }

    uint32_t countAndFlags;
    Rel<SJointInfluences> joints;
};

}  // namespace ombrel::collada
