// The built-in properties that every display object has.

#include "ombrel/core/Math.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

namespace
{

using ombrel::core::kRadiansToDegrees;

/// The scales of a matrix as scripts see them. Mirroring shows as a negative x scale.
struct Scales
{
    // A mirrored matrix has a negative determinant, and the sign goes to the x scale whichever
    // axis was flipped. With m00 = 1 and m11 = -1 the determinant is -1, so xScale is -1 and
    // yScale is 1.
    explicit Scales(const Matrix& m)
        : xScale(std::hypot(m.m00, m.m01) * (m.getDeterminant() < 0.0f ? -1.0f : 1.0f)),
          yScale(std::hypot(m.m10, m.m11))
    {
    }

    float xScale = 1.0f;
    float yScale = 1.0f;
};

/// What scale and alpha read at full size: ActionScript 2 counts in percent.
float getFullScale(const Player& player)
{
    // A multiplier of 0.5 reads as 0.5 in ActionScript 3 and as 50 in ActionScript 2. The setters
    // divide by the same number, so a value that is read and written back stays the same.
    return player.isAs3() ? 1.0f : 100.0f;
}

}  // namespace

bool Character::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::Alpha: result = m_cxForm->a.multiply * getFullScale(*getPlayer()); return true;
    case StandardMember::Visible: result = m_visible; return true;
    case StandardMember::TargetPath: result = getFullPath(); return true;
    case StandardMember::Name: result = m_name; return true;
    // From here to SoundBufTime the answers are constants with no state behind them, and
    // setStandardMember has no case for these ids.
    case StandardMember::DropTarget: result = "/_root"; return true;
    case StandardMember::Url: result = "swfplayer"; return true;
    case StandardMember::HighQuality: result = true; return true;
    case StandardMember::FocusRect: result = false; return true;
    case StandardMember::SoundBufTime: result = 0; return true;
    case StandardMember::Parent:
    case StandardMember::DotDot: result = getParent(); return true;
    case StandardMember::UnderscoreThis:
    case StandardMember::Dot: result = this; return true;
    case StandardMember::Root:
    case StandardMember::Level0: result = getRootMovie(); return true;
    case StandardMember::Global: result = getGlobal(); return true;
    case StandardMember::Stage: result = getPlayer()->getStage(); return true;
    case StandardMember::MouseEnabled: result = m_mouseEnabled; return true;
    case StandardMember::LoaderInfo: return getLoaderInfo(result);
    case StandardMember::Mask: result = getMask(); return true;
    case StandardMember::CacheAsBitmap: result = m_cacheAsBitmap; return true;
    default: return getGeometryMember(id, result);
    }
}

// Takes the ids that getStandardMember has no case for. False means that neither method knows the
// id, and result is then untouched.
bool Character::getGeometryMember(StandardMember id, ASValue& result)
{
    const float fullScale = getFullScale(*getPlayer());
    switch (id)
    {
    case StandardMember::X: result = m_matrix->m02; return true;
    case StandardMember::Y: result = m_matrix->m12; return true;
    case StandardMember::ScaleX: result = Scales(*m_matrix).xScale * fullScale; return true;
    case StandardMember::ScaleY: result = Scales(*m_matrix).yScale * fullScale; return true;
    case StandardMember::Rotation: result = m_matrix->getRotation() * kRadiansToDegrees; return true;
    // The size is that of the bounds in the parent's space, so scale and rotation count. Scripts
    // see it without its fraction, 99.9 as 99, while setScaleOrRotation works with the full value.
    case StandardMember::Width: result = std::trunc(getWidth()); return true;
    case StandardMember::Height: result = std::trunc(getHeight()); return true;
    case StandardMember::MouseX: result = globalToLocal(getMousePosition()).x; return true;
    case StandardMember::MouseY: result = globalToLocal(getMousePosition()).y; return true;
    default: return false;
    }
}

// Only the root movie has an answer. If a Loader holds it, the Loader is asked for its content's
// info, otherwise the player's shared object serves.
bool Character::getLoaderInfo(ASValue& result)
{
    if (getRootMovie() != this)
        return false;
    if (Character* parent = getParent(); parent && parent->is(SWFType::Loader))
        return parent->getStandardMember(StandardMember::ContentLoaderInfo, result);
    result = getPlayer()->getClassManager().getSharedLoaderInfo();
    return true;
}

// Returns false for an id that cannot be written, which includes readable ones such as Parent or
// MouseX.
bool Character::setStandardMember(StandardMember id, const ASValue& value)
{
    switch (id)
    {
    case StandardMember::Alpha: {
        // m_cxForm is read-only here and may be shared, so a copy is changed and handed back. The
        // colour channels keep their values.
        CxForm cxForm = *m_cxForm;
        cxForm.a.multiply = finiteOrZero(static_cast<float>(value.toNumber()) / getFullScale(*getPlayer()));
        setColorTransform(cxForm);
        return true;
    }
    case StandardMember::Visible: setVisible(value.toBool()); return true;
    case StandardMember::Name: setName(value.getString()); return true;
    case StandardMember::MouseEnabled: m_mouseEnabled = value.toBool(); return true;
    case StandardMember::Mask: setMask(value.to<Character>()); return true;
    case StandardMember::CacheAsBitmap: setCacheAsBitmap(value.toBool()); return true;
    case StandardMember::X:
    case StandardMember::Y: setPosition(id, static_cast<float>(value.toNumber())); return true;
    case StandardMember::ScaleX:
    case StandardMember::ScaleY:
    case StandardMember::Rotation:
    case StandardMember::Width:
    case StandardMember::Height: setScaleOrRotation(id, static_cast<float>(value.toNumber())); return true;
    default: return false;
    }
}

void Character::setPosition(StandardMember axis, float value)
{
    // The whole matrix is copied to change one axis, because m_matrix may point to a matrix that
    // others use too.
    Matrix matrix = *m_matrix;
    (axis == StandardMember::X ? matrix.m02 : matrix.m12) = finiteOrZero(value);
    setMatrix(matrix);
}

// Takes the matrix apart into scales and angle, replaces one part and builds it again, so that the
// other parts survive the change.
void Character::setScaleOrRotation(StandardMember id, float value)
{
    const bool isSize = id == StandardMember::Width || id == StandardMember::Height;
    // Sizes that are not positive are ignored, whereas a negative scale is accepted.
    if (isSize && value <= 0.0f)
        return;

    Matrix matrix = *m_matrix;
    Scales parts(matrix);
    // Scripts turn clips far more often than they scale them, and a new angle needs no old one.
    const float angle = id == StandardMember::Rotation ? value / kRadiansToDegrees : matrix.getRotation();
    switch (id)
    {
    case StandardMember::ScaleX: parts.xScale = value / getFullScale(*getPlayer()); break;
    case StandardMember::ScaleY: parts.yScale = value / getFullScale(*getPlayer()); break;
    // The scale changes by the ratio of the wanted width to the current one. At 100 wide and scale
    // 1, a value of 50 gives 1 / (100 / 50) = 0.5.
    case StandardMember::Width: parts.xScale /= getWidth() / value; break;
    case StandardMember::Height: parts.yScale /= getHeight() / value; break;
    // Rotation ends up here, since its value already went into the angle.
    default: break;
    }
    matrix.setScaleRotation(parts.xScale, parts.yScale, angle);
    setMatrix(matrix);
}

}  // namespace swfplayer
