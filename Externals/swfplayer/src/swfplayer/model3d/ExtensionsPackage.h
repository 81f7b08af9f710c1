#pragma once

namespace swfplayer
{

class ASPackage;

/// The built-in classes of cvuic.extensions: Model3D, ParticleSystem and Model3DEvent.
void registerExtensions(ASPackage& package);

}  // namespace swfplayer
