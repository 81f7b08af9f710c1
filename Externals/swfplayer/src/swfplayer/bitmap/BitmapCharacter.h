#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/render/DrawItem.h"

#include <optional>

namespace swfplayer
{

/// A picture in a movie's dictionary, drawn as one rectangle.
class BitmapCharacter final : public Typed<SWFType::BitmapCharacter, CharacterDef>
{
public:
    /// Without a bound, it covers the bitmap's size from the origin.
    BitmapCharacter(Player* player, Ptr<BitmapInfo> bitmap, const std::optional<Rect>& bound = std::nullopt);

    BitmapInfo* getBitmapInfo() const override { return m_bitmap.get(); }
    Rect getBound() const override { return m_bound; }
    bool pointTestLocal(Point point) override { return m_bound.contains(point); }
    void display(Character& instance) override;

    /// A class that is linked to a picture makes a BitmapData of it.
    ASObject* createSymbolInstance(Player* player, int symbolId) override;

private:
    Ptr<BitmapInfo> m_bitmap;
    Rect m_bound;
    Quad m_corners;
};

/// Submits a quad in the character's coordinates that shows the bitmap pixel for pixel. `owner` holds the corners.
void submitBitmapQuad(Character& character, BitmapInfo& bitmap, const Quad& corners, const RefCounted& owner);

}  // namespace swfplayer
