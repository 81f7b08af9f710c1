#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/IMesh.h"

namespace ombrel::scene
{

/// A node that draws a mesh. Its culling type concerns the mesh alone, not the children.
class IMeshSceneNode : public ISceneNode
{
public:
    using ISceneNode::ISceneNode;

    virtual boost::intrusive_ptr<IMesh> getMesh() const = 0;
    virtual void setMesh(const boost::intrusive_ptr<IMesh>& mesh) = 0;

    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const override { return m_culling; }
    void setAutomaticCulling(E_CULLING_TYPE type) override { m_culling = type; }
    bool isDrawnInViews() const override { return hasFlags(ESNF_DRAWN_IN_VIEWS); }
    void setDrawnInViews(bool drawn) override { setFlags(ESNF_DRAWN_IN_VIEWS, drawn); }

private:
    E_CULLING_TYPE m_culling = ECT_FRUSTUM_BOX;
};

}  // namespace ombrel::scene
