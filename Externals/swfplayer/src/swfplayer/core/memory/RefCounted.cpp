#include "swfplayer/core/memory/RefCounted.h"

namespace swfplayer
{

void intrusive_ptr_release(WeakProxy* proxy)
{
    if (--proxy->count == 0)
        delete proxy;
}

RefCounted::~RefCounted()
{
    if (m_weakProxy)
        m_weakProxy->alive = false;
}

WeakProxy* RefCounted::getWeakProxy() const
{
    if (!m_weakProxy)
        m_weakProxy = new WeakProxy;
    return m_weakProxy.get();
}

void RefCounted::destroy() const
{
    // Weak pointers must not reach the object while its destructors take it apart.
    if (m_weakProxy)
        m_weakProxy->alive = false;
    delete this;
}

}  // namespace swfplayer
