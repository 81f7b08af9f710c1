#pragma once

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/SOnDemandBlock.h"

namespace ombrel::collada
{

struct SAnimationPackage;
struct SAnimator;
struct SRootRecord;

struct SAnimation
{
    bool validate(CRecordChecker& check) const { return check(id); }

    Text id;
    uint32_t reserved[7];
};
static_assert(sizeof(SAnimation) == 32);

struct SAnimationClip
{
    bool validate(CRecordChecker& check) const { return check(id); }

    Text id;
    int32_t start;  ///< ms
    int32_t end;    ///< ms
    uint32_t reserved;
};
static_assert(sizeof(SAnimationClip) == 16);

struct SAnimationSegment
{
    int32_t start;  ///< ms
    int32_t end;    ///< ms
    SOnDemandBlock block;
};
static_assert(sizeof(SAnimationSegment) == 28);

struct SAnimationSegmentTable
{
    bool validate(CRecordChecker& check) const { return check(segments); }

    Table<SAnimationSegment> segments;  ///< sorted by start
};

struct SAnimationSet
{
    bool validate(CRecordChecker& check) const { return check(id); }

    Text id;
    uint32_t reserved[11];
};
static_assert(sizeof(SAnimationSet) == 48);

/// Checks all that the root record's animation fields lead to.
bool validateAnimationLibraries(CRecordChecker& check, const SRootRecord& root);

}  // namespace ombrel::collada
