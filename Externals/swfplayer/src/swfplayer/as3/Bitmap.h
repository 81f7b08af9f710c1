#pragma once

#include "swfplayer/as3/ASBitmapData.h"
#include "swfplayer/render/DrawItem.h"

namespace swfplayer
{

/// The display object that shows a BitmapData.
class Bitmap final : public Typed<SWFType::Bitmap, Character>
{
public:
    explicit Bitmap(Player* player);

    /// Bitmap, for the package flash.display, after DisplayObject.
    static const NativeClass kClass;

    /// Also takes the data's size, which the `bitmapData` member does not.
    void setBitmapData(ASBitmapData* data);

    Rect getBound() override;
    Character* pointTest(Point point) override;
    bool hitTestPoint(Point point, bool) override { return pointTest(point) != nullptr; }
    void display() override;

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    Ptr<ASBitmapData> m_data;
    Rect m_bound;
    Quad m_corners = {};
};

}  // namespace swfplayer
