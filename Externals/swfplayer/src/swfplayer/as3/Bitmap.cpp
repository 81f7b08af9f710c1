/*
 * Shows a BitmapData as a quad of the data's size. setBitmapData works out the local bound and the
 * quad's corners once, and drawing, hit tests and getBound then rely on those stored values. The
 * data is a script object too, so the bitmap passes the collector's marking and clearing on to it.
 */
#include "swfplayer/as3/Bitmap.h"

#include "swfplayer/bitmap/BitmapCharacter.h"
#include "swfplayer/core/function/FunctionCall.h"

namespace swfplayer
{
namespace
{

void constructBitmap(const FunctionCall& fn)
{
    auto* bitmap = fn.thisAs<Bitmap>();
    auto* data = fn.arg(0).to<ASBitmapData>();
    if (bitmap && data)
        bitmap->setBitmapData(data);
}

}  // namespace

constinit const NativeClass Bitmap::kClass = {.name = "Bitmap",
                                              .base = "flash.display.DisplayObject",
                                              .creator = createNative<Bitmap>,
                                              .constructor = constructBitmap};

Bitmap::Bitmap(Player* player) : Typed(player, nullptr, kNoId)
{
    setPendingActions(false);
}

void Bitmap::setBitmapData(ASBitmapData* data)
{
    m_data = data;
    // Starting afresh matters when a smaller picture follows a larger one, since expandTo alone
    // would keep the old extent.
    m_bound = {};
    if (data)
        m_bound.expandTo({float(data->getWidth()), float(data->getHeight())});
    m_corners = cornersOf(m_bound);
    invalidate();
}

Rect Bitmap::getBound()
{
    // A copy is transformed, because m_bound has to stay in local coordinates for pointTest.
    Rect bound = m_data ? m_bound : Rect{};
    getMatrix().transformRect(bound);
    return bound;
}

Character* Bitmap::pointTest(Point point)
{
    // The point comes in the parent's coordinates and is made local first. The whole rectangle
    // counts as hit, whatever the pixels hold.
    return m_bound.contains(parentToLocal(point)) ? this : nullptr;
}

void Bitmap::display()
{
    // Data created without a render handler has a size but no bitmap, so both are checked.
    if (!isVisible() || !m_data || !m_data->getBitmap())
        return;
    updateWorldTransform();
    submitBitmapQuad(*this, *m_data->getBitmap(), m_corners, *this);
}

bool Bitmap::getStandardMember(StandardMember id, ASValue& result)
{
    if (id != StandardMember::BitmapData)
        return Typed::getStandardMember(id, result);
    result = m_data.get();
    return true;
}

bool Bitmap::setStandardMember(StandardMember id, const ASValue& value)
{
    if (id != StandardMember::BitmapData)
        return Typed::setStandardMember(id, value);
    // A value that is not a BitmapData leaves m_data null, after which display draws nothing and
    // getBound gives a default rectangle.
    m_data = value.to<ASBitmapData>();
    invalidate();
    return true;
}

void Bitmap::markReferences()
{
    Typed::markReferences();
    markAlive(m_data.get());
}

void Bitmap::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_data, collectionId);
}

}  // namespace swfplayer
