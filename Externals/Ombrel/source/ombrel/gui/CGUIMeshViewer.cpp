/*
 * Draws a mesh inside a GUI element. draw() paints a one-pixel border through the skin, then
 * renders the mesh buffers in 3D through a viewport cut to the element, and last lets the base
 * class draw. It borrows the driver's viewport for the mesh and puts the old one back, so whatever
 * is drawn afterwards keeps its own area.
 */
#include "ombrel/gui/CGUIMeshViewer.h"

#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                               const core::rect<int32_t>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle)
{
}

void CGUIMeshViewer::draw()
{
    if (!Visible)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();
    core::rect<int32_t> viewPort(AbsoluteRect.UpperLeft.X + 1, AbsoluteRect.UpperLeft.Y + 1,
                                 AbsoluteRect.LowerRight.X - 1, AbsoluteRect.LowerRight.Y - 1);
    // The inset by one pixel keeps the mesh off the border, and the clip keeps a partly hidden
    // viewer from rendering over its neighbours.
    viewPort.clipTo(ClipRect);

    if (const GUIPtr<IGUISkin> skin = Environment->getSkin())
    {
        const core::rect<int32_t>& r = AbsoluteRect;
        const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
        const video::SColor light = skin->getColor(EGDC_3D_HIGH_LIGHT);
        const int32_t x0 = r.UpperLeft.X;
        const int32_t y0 = r.UpperLeft.Y;
        const int32_t x1 = r.LowerRight.X;
        const int32_t y1 = r.LowerRight.Y;
        skin->draw2DRectangle(this, shadow, {x0, y0, x1, y0 + 1}, &ClipRect);
        skin->draw2DRectangle(this, shadow, {x0, y0, x0 + 1, y1}, &ClipRect);
        skin->draw2DRectangle(this, light, {x1 - 1, y0, x1, y1}, &ClipRect);
        skin->draw2DRectangle(this, light, {x0, y1 - 1, x1, y1}, &ClipRect);
    }

    if (Mesh && driver)
    {
        // The 2D quads that wait must reach the screen before the viewport changes.
        if (video::C2DDriver* quads = driver->get2DDriver())
            quads->drawDeferred();
        const core::rect<int32_t> saved = driver->getViewport();
        driver->setViewport(viewPort);
        // The identity world matrix shows the mesh in its own coordinates, instead of under the
        // transform of whatever was rendered before.
        driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
        driver->setMaterial(Material, nullptr);
        for (uint32_t i = 0; i < Mesh->getMeshBufferCount(); ++i)
            driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
        driver->setViewport(saved);
    }
    IGUIElement::draw();
}

}  // namespace ombrel::gui
