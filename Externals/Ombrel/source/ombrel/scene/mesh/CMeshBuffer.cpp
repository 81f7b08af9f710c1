/*
 * Clones a mesh buffer from a cloned stream set and a copy of the primitive stream.
 */
#include "ombrel/scene/mesh/CMeshBuffer.h"

namespace ombrel::scene
{

boost::intrusive_ptr<CMeshBuffer> CMeshBuffer::clone() const
{
    auto copy = makeCounted<CMeshBuffer>(m_streams->clone(), m_primitives);
    // The copy is a plain CMeshBuffer even when the flag is set, so the flag alone does not allow
    // a downcast.
    copy->m_isAppendBuffer = m_isAppendBuffer;
    return copy;
}

}  // namespace ombrel::scene
