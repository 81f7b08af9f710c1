#pragma once

#include "swfplayer/display/Character.h"
#include "swfplayer/display/Surface3D.h"
#include "swfplayer/render/DrawItem.h"
#include "swfplayer/render/EffectList.h"

namespace swfplayer
{

/// A character and its children, drawn once into a picture.
struct BitmapCache
{
    Ptr<BitmapInfo> cachedBitmap;
    Rect cachedBound;  ///< what the picture covers, in the character's own coordinates
    Quad corners;
};

/// What few characters need: it is made when the first of these values is set.
struct TransformBlock : HeapObject
{
    CxForm cxForm;
    Matrix matrix;
    EffectList effect;

    bool is3D = false;
    float z = 0.0f;
    float scaleZ = 1.0f;
    float rotationX = 0.0f;  ///< degrees
    float rotationY = 0.0f;  ///< degrees
    bool sortsByDistance = false;
    float sortDepth = 0.0f;  ///< its distance, when its parent sorts by that

    bool hasReflection = false;
    float reflectionDistance = 0.0f;  ///< the y of the mirror line
    float reflectionAlpha = 1.0f;

    DisplayCallback displayCallback = nullptr;
    void* displayUserData = nullptr;
    Ptr<Surface3D> surface;
    Ptr<Character> mask;
    BitmapCache cache;
};

}  // namespace swfplayer
