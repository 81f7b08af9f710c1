#pragma once

namespace ombrel::video
{
class IVideoDriver;
}

namespace test
{
/// Makes a driver build its built-in effects straight from Content/Shaders, so that it needs no game data.
void UseBuiltInEffectSources(ombrel::video::IVideoDriver& driver);
}  // namespace test
