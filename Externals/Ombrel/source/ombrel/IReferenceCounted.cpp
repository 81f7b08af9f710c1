/*
 * Runs the last-reference hook, then deletes the object, once dropReference has taken the count
 * from 1 to 0.
 */
#include "ombrel/IReferenceCounted.h"

namespace ombrel
{

void IReferenceCounted::destroy() const
{
    const_cast<IReferenceCounted*>(this)->onLastReference();
    delete this;
}

}  // namespace ombrel
