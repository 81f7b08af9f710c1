#pragma once

#include "ombrel/collada/CColladaFactory.h"

namespace ombrel::collada
{

/// Shaders come from files, and bindings name their uniforms.
struct SProfileGLES2Traits;
/// Shaders are made up, and bindings name what their parameters mean.
struct SProfileNullTraits;

/// Builds and registers one renderer from all effects of the list. What cannot be built is logged and left out.
/// A renderer that has the name already is returned as it is. The root node may be null.
template <class Profile>
boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRendererForProfile(video::IVideoDriver& driver,
                                                                                const std::string& name,
                                                                                const SEffectList& effects,
                                                                                CRootSceneNode* root,
                                                                                CColladaFactory& factory);

}  // namespace ombrel::collada
