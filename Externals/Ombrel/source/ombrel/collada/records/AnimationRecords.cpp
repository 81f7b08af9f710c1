#include "ombrel/collada/records/AnimationRecords.h"

#include "ombrel/collada/records/SRootRecord.h"

namespace ombrel::collada
{

bool validateAnimationLibraries(CRecordChecker& check, const SRootRecord& root)
{
    return check(root.animations, root.animationClips, root.animationSets) && check.optional(root.segmentTable);
}

}  // namespace ombrel::collada
