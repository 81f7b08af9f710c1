#pragma once

#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// flash.geom.Matrix. It maps (x, y) to (a x + b y + tx, c x + d y + ty): `b` feeds y into x.
class ASMatrix final : public Typed<SWFType::Matrix>
{
public:
    explicit ASMatrix(Player* player);

    bool getMember(const String& name, ASValue& result) override;
    bool setMember(const String& name, const ASValue& value) override;

    Matrix matrix;
};

/// ActionScript 2's constructor, which makes the object.
void asMatrixConstructor(const FunctionCall& fn);
/// Initialises `this` from a, b, c, d, tx and ty; those that are missing are the identity's.
void asMatrixInit(const FunctionCall& fn);

}  // namespace swfplayer
