/*
 * Packs four-letter names into integers at compile time, so that node types can be compared as
 * plain numbers and used as case labels; shorter names are filled up with an underscore.
 */
#pragma once

#include <cstdint>

namespace ombrel::scene
{

/// Four characters that name a class of node, the first in the lowest byte.
using SceneNodeType = uint32_t;

// The array of 5 is four characters and the closing zero, so a literal of another length does not
// compile. "mesh" becomes 0x6873656D, with the 'm' (0x6D) in the lowest byte.
constexpr uint32_t makeTypeCode(const char (&text)[5])
{
    // Going through uint8_t first keeps a negative char from spreading its sign over the higher
    // bytes.
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

inline constexpr SceneNodeType ESNT_UNKNOWN = makeTypeCode("unkn");
inline constexpr SceneNodeType ESNT_ANY = makeTypeCode("any_");  ///< matches every node in a search
inline constexpr SceneNodeType ESNT_SCENE_MANAGER = makeTypeCode("sngr");
inline constexpr SceneNodeType ESNT_EMPTY = makeTypeCode("emty");
inline constexpr SceneNodeType ESNT_MESH = makeTypeCode("mesh");
inline constexpr SceneNodeType ESNT_CUBE = makeTypeCode("cube");
inline constexpr SceneNodeType ESNT_SPHERE = makeTypeCode("sphr");
inline constexpr SceneNodeType ESNT_TEXT = makeTypeCode("text");
inline constexpr SceneNodeType ESNT_SHADOW_VOLUME = makeTypeCode("shdw");
inline constexpr SceneNodeType ESNT_CAMERA = makeTypeCode("cam_");
inline constexpr SceneNodeType ESNT_TRACKING_CAMERA = makeTypeCode("camT");
inline constexpr SceneNodeType ESNT_LIGHT = makeTypeCode("lght");
inline constexpr SceneNodeType ESNT_BILLBOARD = makeTypeCode("bill");
inline constexpr SceneNodeType ESNT_LOD = makeTypeCode("lod_");
inline constexpr SceneNodeType ESNT_SKY_BOX = makeTypeCode("sky_");
inline constexpr SceneNodeType ESNT_TERRAIN = makeTypeCode("terr");
inline constexpr SceneNodeType ESNT_BATCH = makeTypeCode("basn");
inline constexpr SceneNodeType ESNT_PARTICLE_SYSTEM = makeTypeCode("daeg");

}  // namespace ombrel::scene
