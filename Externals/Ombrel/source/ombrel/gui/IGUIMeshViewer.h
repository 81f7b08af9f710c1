#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::scene
{
class IMesh;
}
namespace ombrel::video
{
class CMaterial;
}

namespace ombrel::gui
{

/// A framed element that draws a mesh with one material into its own rectangle of the screen, with the view and
/// projection that the driver holds.
class IGUIMeshViewer : public IGUIElement
{
public:
    IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
    {
    }

    virtual void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) = 0;
    virtual boost::intrusive_ptr<scene::IMesh> getMesh() const = 0;
    virtual void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) = 0;
    virtual boost::intrusive_ptr<video::CMaterial> getMaterial() const = 0;
};

}  // namespace ombrel::gui
