#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/SColor.h"

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::scene
{

class CCameraSceneNode;

/// A further picture of the nodes in the ERL_RENDER_TARGET_VIEW list, drawn into a texture before the frame itself.
class IRenderTargetView : public IReferenceCounted
{
public:
    enum class E_KIND
    {
        Mirror,  ///< This and the next are cleared and drawn mirrored in X, between `beginFace` and `endFace`.
        CubeMap,
        Layered,  ///< This and the next bind their own targets in `select`, and get one `endFace` after the last.
        Single,
    };

    virtual E_KIND getKind() const = 0;
    virtual uint32_t getFaceCount() const = 0;
    virtual boost::intrusive_ptr<CCameraSceneNode> getCamera() const = 0;
    virtual video::SColor getClearColor() const = 0;

    virtual void prepare(video::IVideoDriver& driver) = 0;
    virtual void select(uint32_t face) = 0;
    virtual void beginFace(video::IVideoDriver& driver) = 0;
    virtual void endFace(video::IVideoDriver& driver) = 0;
};

}  // namespace ombrel::scene
