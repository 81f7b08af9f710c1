/*
 * Mirrors the matrices and colour transforms of a display object into script members. `refresh`
 * stores them as objects in the member table, where they stay as they were until the next refresh;
 * only the concatenated colour transform is renewed on reading. Writes to the matrix or colour
 * transform go the other way, to the target. Once the target is gone, reads still find the last
 * snapshot and `refresh` does nothing.
 */
#include "swfplayer/builtins/geom/ASTransform.h"

#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/display/Character.h"

namespace swfplayer
{

ASTransform::ASTransform(Player* player, Character& target) : Typed(player), m_target(&target)
{
    refresh();
}

void ASTransform::refresh()
{
    Character* target = m_target.get();
    if (!target)
        return;
    setMember("colorTransform", createColorTransformObject(getPlayer(), target->getColorTransform()));
    setMember("concatenatedColorTransform", createColorTransformObject(getPlayer(), target->getWorldCxForm()));
    setMember("matrix", createMatrixObject(getPlayer(), target->getMatrix()));
    setMember("concatenatedMatrix", createMatrixObject(getPlayer(), target->getWorldMatrix()));
    if (!target->is(SWFType::MovieClip) || !target->is3D())
        return;
    for (const Member3D& member : kMembers3D)
        if (ASValue value; target->getStandardMember(member.id, value))
            setMember(member.name, value);
}

bool ASTransform::getStandardMember(StandardMember id, ASValue& result)
{
    if (id != StandardMember::ConcatenatedColorTransform || !getMember("concatenatedColorTransform", result))
        return false;
    // The stored object is updated in place, so each read hands out the same object with current
    // values.
    if (auto* colours = result.to<ASColorTransform>(); colours && m_target.get())
        colours->cxForm = m_target.get()->getWorldCxForm();
    return true;
}

// True ends the write here. A number written to `matrix` therefore changes nothing, and so does a
// matrix written to `concatenatedMatrix`, because `matrix` below is filled for the Matrix member
// alone.
bool ASTransform::setStandardMember(StandardMember id, const ASValue& value)
{
    Character* target = m_target.get();
    const auto* matrix = id == StandardMember::Matrix ? value.to<ASMatrix>() : nullptr;
    const auto* colours = id == StandardMember::ColorTransform ? value.to<ASColorTransform>() : nullptr;
    if (matrix && target)
        target->setMatrix(matrix->matrix);
    if (colours && target)
        target->setColorTransform(colours->cxForm);

    // A value of the right kind goes on into the member table; any other write of these four is swallowed.
    const bool isOwn = id == StandardMember::Matrix || id == StandardMember::ColorTransform ||
                       id == StandardMember::ConcatenatedMatrix || id == StandardMember::ConcatenatedColorTransform;
    return isOwn && !matrix && !colours;
}

}  // namespace swfplayer
