/*
 * Draws a picture as a textured quad under a character's world matrix and colour transform, and
 * wraps the same bitmap in a BitmapData for linked classes.
 */
#include "swfplayer/bitmap/BitmapCharacter.h"

#include "swfplayer/as3/ASBitmapData.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{

// The members are initialized in declaration order: the bound reads `m_bitmap`, since the
// parameter is already moved from, and the corners read `m_bound`. The fallback size is computed
// even when a bound is given, so the bitmap must not be null.
BitmapCharacter::BitmapCharacter(Player* player, Ptr<BitmapInfo> bitmap, const std::optional<Rect>& bound)
    : Typed(player), m_bitmap(std::move(bitmap)),
      m_bound(bound.value_or(Rect{0.0f, float(m_bitmap->getWidth()), 0.0f, float(m_bitmap->getHeight())})),
      m_corners(cornersOf(m_bound))
{
}

void BitmapCharacter::display(Character& instance)
{
    submitBitmapQuad(instance, *m_bitmap, m_corners, *this);
}

ASObject* BitmapCharacter::createSymbolInstance(Player* player, int)
{
    auto* data = new ASBitmapData(player);
    data->bindBitmap(*m_bitmap);
    return data;
}

void submitBitmapQuad(Character& character, BitmapInfo& bitmap, const Quad& corners, const RefCounted& owner)
{
    RenderHandler* handler = getRenderHandler();
    if (!handler)
        return;

    DrawState& state = handler->getDrawState();
    state.matrix = character.getWorldMatrix();
    state.cxForm = character.getWorldCxForm();
    state.setBitmap(&bitmap, Matrix::identity, true);
    DrawItem item = DrawItem::forQuad(corners, Rect::around(corners));
    item.owner = &owner;
    handler->submitDrawItem(item);
}

}  // namespace swfplayer
