/*
 * Hands a mesh's world matrix and box to the driver unchanged, unless a kind overrides it.
 */
#include "ombrel/collada/mesh/IMesh.h"

#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada
{

void IMesh::applyTransform(video::IVideoDriver& driver, const core::matrix4f& world, const core::aabbox3df& worldBox)
{
    driver.setTransformDirect(video::ETS_WORLD, world, worldBox);
}

}  // namespace ombrel::collada
