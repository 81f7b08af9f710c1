/*
 * Declares a GUI element that shares ownership of one mesh and one material and renders them when
 * drawn. Either can be replaced at any time, and the next draw() picks it up.
 */
#pragma once

#include "ombrel/gui/IGUIMeshViewer.h"
#include "ombrel/scene/mesh/IMesh.h"

namespace ombrel::gui
{

class CGUIMeshViewer : public IGUIMeshViewer
{
public:
    CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override { return IGUIElement::OnEvent(event); }
    void draw() override;

    void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) override { Mesh = mesh; }
    boost::intrusive_ptr<scene::IMesh> getMesh() const override { return Mesh; }
    void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) override { Material = material; }
    boost::intrusive_ptr<video::CMaterial> getMaterial() const override { return Material; }

private:
    // Set once before the loop over the mesh buffers, so it covers the whole mesh.
    boost::intrusive_ptr<video::CMaterial> Material;
    boost::intrusive_ptr<scene::IMesh> Mesh;
};

}  // namespace ombrel::gui
