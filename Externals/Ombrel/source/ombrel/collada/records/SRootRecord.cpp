/*
 * Checks a scene file's root record and, through its tables, the records they lead to;
 * validateAnimationLibraries gets the whole record, but only once the other tables have passed.
 */
#include "ombrel/collada/records/SRootRecord.h"

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

bool SNodeBinding::validate(CRecordChecker& check) const
{
    return check(nodeId, parentId);
}

bool SRootRecord::validate(CRecordChecker& check) const
{
    return check(version, cameras, lights, images, effects, materials, geometries, controllers, particleSystems,
                 forceFields, screenSprites, visualScenes, externalScenes, nodeBindings, commands, sceneInstances) &&
           validateAnimationLibraries(check, *this);
}

}  // namespace ombrel::collada
