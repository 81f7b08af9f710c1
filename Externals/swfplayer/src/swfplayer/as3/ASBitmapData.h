#pragma once

#include "ombrel/video/image/CImage.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/render/BitmapInfo.h"

#include <vector>

namespace swfplayer
{

/// A picture that scripts draw display objects into. The drawing happens before the movie's next frame is shown, and
/// replaces what the picture held.
class ASBitmapData final : public Typed<SWFType::BitmapData>
{
public:
    using Typed::Typed;

    /// BitmapData, for the package flash.display.
    static const NativeClass kClass;

    /// Makes a render target, unless there is a bitmap already.
    void create(int width, int height);
    void bindBitmap(BitmapInfo& bitmap);

    BitmapInfo* getBitmap() const { return m_bitmap.get(); }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    void draw(Character& source, const Matrix& matrix, const CxForm& cxForm);

    /// Carries out the queued draws; the root calls it outside its own frame.
    void executeDraws();

    /// 0xAARRGGBB. The first call only asks for the pixels, which arrive with the next `executeDraws`; until then,
    /// and outside the picture, it is 0.
    int32_t getPixel(int x, int y);

    bool getStandardMember(StandardMember id, ASValue& result) override;

private:
    struct DrawRequest
    {
        WeakPtr<Character> source;
        Matrix matrix;
        CxForm cxForm;
    };

    Ptr<BitmapInfo> m_bitmap;
    std::vector<DrawRequest> m_requests;
    ombrel::video::ImagePtr m_readBack;
    int m_width = 0;
    int m_height = 0;
    bool m_wantsReadBack = false;
};

}  // namespace swfplayer
