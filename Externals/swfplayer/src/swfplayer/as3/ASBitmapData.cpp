/*
 * Lets scripts render display objects into an off-screen bitmap and read its pixels. A draw only
 * queues a request, with a weak hold on its source, and registers the object with the root;
 * executeDraws later renders the whole queue into the render target in one pass. Reading is
 * delayed in the same way: the first read sets a flag, and passes that draw from then on copy the
 * pixels back once they have rendered.
 */
#include "swfplayer/as3/ASBitmapData.h"

#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{
namespace
{

/// Draws the source as if it had no parent and that placement.
void displayAlone(RenderHandler& handler, Character& source, const Matrix& matrix, const CxForm& cxForm)
{
    // The source itself is drawn, not a copy, so its parent and placement are saved here and put
    // back at the end. The pointer also holds the parent while the source is detached from it.
    const Ptr<Character> parent = source.getParent();
    const Matrix ownMatrix = source.getMatrix();
    const CxForm ownCxForm = source.getColorTransform();

    source.setParent(nullptr);
    source.setMatrix(matrix);
    source.setColorTransform(cxForm);
    source.display();
    handler.flushBatches();  // texts look at their matrix only now

    source.setMatrix(ownMatrix);
    source.setColorTransform(ownCxForm);
    source.setParent(parent.get());
}

void constructBitmapData(const FunctionCall& fn)
{
    if (auto* data = fn.thisAs<ASBitmapData>())
        data->create(fn.arg(0).toInt(), fn.arg(1).toInt());
}

void nativeDraw(const FunctionCall& fn)
{
    auto* data = fn.thisAs<ASBitmapData>();
    auto* source = fn.arg(0).to<Character>();
    const auto* matrix = fn.arg(1).to<ASMatrix>();
    const auto* colors = fn.arg(2).to<ASColorTransform>();
    if (data && source)
        data->draw(*source, matrix ? matrix->matrix : Matrix::identity, colors ? colors->cxForm : CxForm::identity);
}

void nativeGetPixel(const FunctionCall& fn)
{
    if (auto* data = fn.thisAs<ASBitmapData>())
        fn.result->setNumber(data->getPixel(fn.arg(0).toInt(), fn.arg(1).toInt()));
}

constexpr NativeMethod kMethods[] = {{"draw", nativeDraw}, {"getPixel", nativeGetPixel}};

}  // namespace

constinit const NativeClass ASBitmapData::kClass = {.name = "BitmapData",
                                                    .creator = createNative<ASBitmapData>,
                                                    .constructor = constructBitmapData,
                                                    .methods = kMethods};

void ASBitmapData::create(int width, int height)
{
    if (m_bitmap)
        return;
    // The size is kept even when there is no render handler; draw then finds no bitmap and queues
    // nothing.
    m_width = width;
    m_height = height;
    if (RenderHandler* handler = getRenderHandler())
        m_bitmap = handler->createBitmapInfoFromDesc(BitmapDesc::forRenderTarget(width, height, "BitmapData"));
}

void ASBitmapData::bindBitmap(BitmapInfo& bitmap)
{
    m_bitmap = &bitmap;
    m_width = bitmap.getWidth();
    m_height = bitmap.getHeight();
}

void ASBitmapData::draw(Character& source, const Matrix& matrix, const CxForm& cxForm)
{
    Root* root = getPlayer()->getRoot();
    // A bitmap that came through bindBitmap may have no render target, and requests for it are
    // ignored.
    if (!root || !m_bitmap || !m_bitmap->getRenderTarget())
        return;
    m_requests.push_back({&source, matrix, cxForm});
    root->addPendingDraw(*this);
}

void ASBitmapData::executeDraws()
{
    // Empties the queue before anything is drawn, so that a draw requested during rendering waits
    // for the next pass and does not change the vector being walked. Without a handler the taken
    // requests are dropped.
    const std::vector<DrawRequest> requests = std::exchange(m_requests, {});
    RenderHandler* handler = getRenderHandler();
    if (!handler || requests.empty())
        return;

    const Rect area = {0.0f, float(m_width), 0.0f, float(m_height)};
    handler->setRenderTargetAndFlush(m_bitmap.get());
    handler->setGlyphTextureSource(getPlayer()->getContext());
    handler->setCurrentRoot(getPlayer()->getRoot());
    handler->resetClip(area);
    handler->beginDisplay(RGBA{}, {0, 0, m_width, m_height}, area);
    // A source that has died since it was queued is null here and is skipped.
    for (const DrawRequest& request : requests)
        if (Character* source = request.source.get())
            displayAlone(*handler, *source, request.matrix, request.cxForm);
    // Pending batches have to reach this bitmap before the target is switched back, and the pixels
    // are read only after both.
    RenderHandler::flush();
    handler->setRenderTargetAndFlush(nullptr);

    if (m_wantsReadBack)
        m_readBack = handler->readPixels(*m_bitmap);
}

int32_t ASBitmapData::getPixel(int x, int y)
{
    // The flag stays set, so each later pass that draws refreshes the copy. The cast keeps all 32
    // bits: opaque red, 0xFFFF0000, is returned as -65536.
    m_wantsReadBack = true;
    return m_readBack ? static_cast<int32_t>(m_readBack->getPixel(x, y).toARGB()) : 0;
}

bool ASBitmapData::getStandardMember(StandardMember id, ASValue& result)
{
    if (id != StandardMember::Width && id != StandardMember::Height)
        return false;
    result = id == StandardMember::Width ? m_width : m_height;
    return true;
}

}  // namespace swfplayer
