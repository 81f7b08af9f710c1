#pragma once

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

/// The contents of a morph's block.
struct SMorphData
{
    bool validate(CRecordChecker& check) const
    {
        return check(sourceUrl, targets) && check.array(weights, targets.size());
    }
    /// Whether the base gets what the targets' weights leave of 1; otherwise the targets are added to the whole base.
    bool isNormalized() const { return method == 0; }

    Text sourceUrl;  ///< the base: a geometry, or else a controller
    uint32_t method;
    uint32_t reserved0[2];
    Table<uint32_t> targets;  ///< indices into the file's geometries
    uint32_t reserved1;
    Rel<float> weights;
};
static_assert(sizeof(SMorphData) == 32);

}  // namespace ombrel::collada
