#pragma once

#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/geom/Matrix.h"

namespace swfplayer
{

struct EffectList;

/// ActionScript's depth 0. What a timeline places lies below it.
constexpr int kFirstScriptDepth = 16384;

/// Where and how a character stands in its parent. The character goes on pointing at the three records, so they are a
/// tag's, its own, or null.
struct Placement
{
    int depth = 0;
    const CxForm* cxForm = nullptr;
    const Matrix* matrix = nullptr;
    const EffectList* effect = nullptr;
    float ratio = 0.0f;  ///< of a morph shape, 0 to 1
    int clipDepth = 0;   ///< not 0: the character masks the depths up to this one
};

}  // namespace swfplayer
