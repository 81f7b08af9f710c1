#pragma once

#include <cstdint>

namespace ombrel::collada
{

/// Bits of the flag word with which scene files are opened and built.
enum E_BUILD_FLAG : uint32_t
{
    EBUILD_ONLY_IF_CACHED = 0x01,
    EBUILD_PRELOAD_SEGMENTS = 0x02,
    EBUILD_PRELOAD_GEOMETRIES = 0x04,
    EBUILD_PRELOAD_SKINS = 0x08,
    EBUILD_PRELOAD_MORPHS = 0x10,
    EBUILD_ANIMATOR = 0x40,      ///< The root node gets the file's animator.
    EBUILD_ALL_TEXTURES = 0x80,  ///< Every image is loaded first, whether or not a material uses it.
    EBUILD_DEFAULT = EBUILD_PRELOAD_GEOMETRIES | EBUILD_PRELOAD_SKINS | EBUILD_PRELOAD_MORPHS | EBUILD_ANIMATOR
};

}  // namespace ombrel::collada
