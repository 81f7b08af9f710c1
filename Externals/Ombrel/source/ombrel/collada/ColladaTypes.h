#pragma once

#include "ombrel/video/buffer/BufferEnums.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>

namespace ombrel::video
{
class CMaterial;
class CMaterialRenderer;
class CMaterialVertexAttributeMap;
class ITexture;
class IVideoDriver;
}  // namespace ombrel::video

namespace ombrel::scene
{
class CLightSceneNode;
class ILODSelector;
class ISceneNode;
}  // namespace ombrel::scene

namespace ombrel::collada
{

class CAnimationPackage;
class CAnimationSet;
class CColladaCameraSceneNode;
class CColladaDatabase;
class CColladaFactory;
class CRootSceneNode;
class IMesh;
class IParticleSystemSceneNode;
class ISceneNodeAnimator;

/// How a mesh creates one of its buffers.
struct SBufferSettings
{
    video::E_BUFFER_USAGE usage = video::E_BUFFER_USAGE::None;
    uint32_t bindOnCreate = 0;                  ///< Unless 0, the new buffer is bound once,
    uint32_t bindAccess = video::EBBF_DEFAULT;  ///< with these E_BUFFER_BIND_FLAG bits.
};

/// Which levels of detail are built.
struct SLevelSelection
{
    uint32_t mask = 0xFFFFFFFF;
    bool keepsFirstThresholds = false;  ///< Otherwise each level that is left out takes its own threshold with it.
};

}  // namespace ombrel::collada
