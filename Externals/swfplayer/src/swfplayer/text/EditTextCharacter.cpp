// A field's text, its variable, its focus and its place among the display objects.
#include "swfplayer/text/EditTextCharacter.h"

#include "dravo/core/Globals.h"
#include "dravo/input/InputManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/text/ASStyleSheet.h"

namespace swfplayer
{
namespace
{

// What the keyboard is typing.
constexpr int kNoTextId = 0;
constexpr int kFieldTextId = 1;

}  // namespace

EditTextCharacter::EditTextCharacter(Player* player, EditTextDefinition& definition, Character* parent, int id)
    : Typed(player, parent, id), m_definition(&definition), m_format(definition.getFormat())
{
    if (player->isAs3())
        setClass(player->getClassManager().getClass("flash.text", "TextField", true));

    // A variable that has a value wins, and a new one gets the initial text.
    setText(definition.getInitialText(), false);
    // `getTextValue` returns `m_text` itself, so `setText` finds it unchanged and lays nothing out
    // again. What remains is the write to the variable, which is what creates it.
    setTextValue(getTextValue(), false);
}

EditTextCharacter::~EditTextCharacter() = default;

EditTextCharacter* EditTextCharacter::create(Player* player, Character* parent, int width, int height)
{
    return new EditTextCharacter(player, *new EditTextDefinition(player, width, height), parent, kNoId);
}

void EditTextCharacter::setText(const String& text, bool isHtml)
{
    if (text == (isHtml ? m_htmlText : m_text))
        return;
    m_htmlText = text;
    // For HTML the plain text is known only after parsing: `formatText` collects it run by run
    // through `appendText`.
    m_text = isHtml ? String() : text;
    m_isHtml = isHtml;
    formatText();
}

EditTextCharacter::Variable EditTextCharacter::findVariable() const
{
    const String& name = m_definition->getVariableName();
    if (name.empty() || !getParent())
        return {};

    String path;
    String member;
    // A path is followed from the parent, not from the field, and a plain name is a member of the
    // parent.
    if (ASEnvironment::parsePath(name, path, member))
        return {getParent()->findTarget(path.c_str()), member};
    return {getParent(), name};
}

void EditTextCharacter::setTextValue(const String& text, bool isHtml)
{
    setText(text, isHtml);
    // Writes `m_text`, not the argument, so that the variable gets HTML without its markup. This
    // has to follow `setText`, which produces that text.
    if (const Variable variable = findVariable(); variable.owner && variable.owner != this)
        variable.owner->writeMember(variable.name, m_text);
}

const String& EditTextCharacter::getTextValue()
{
    // A field often has the name of its variable, and would find itself.
    const Variable variable = findVariable();
    ASValue value;
    if (variable.owner && variable.owner->readMember(variable.name, value) && value.toObject() != this)
        setText(value.toString(), false);
    return m_text;
}

void EditTextCharacter::doActions(float seconds)
{
    // A bound field polls its variable, so it asks for its next turn each time. An unbound one
    // drops out unless its inline objects still have actions to run.
    setPendingActions(!m_definition->getVariableName().empty());
    // Catches up on a change that arrived while a layout was under way, which `formatText` put
    // off.
    if (m_isLayoutStale)
        formatText();
    getTextValue();
    if (m_inlineObjects.runActions(seconds))
        setPendingActions(true);
}

void EditTextCharacter::setGlyphTransforms(ASArray* transforms)
{
    m_glyphTransforms = transforms;
    invalidate();
}

Rect EditTextCharacter::getBound()
{
    // Works on a copy, since the format's bounds are in the field's own space and the result is in
    // the parent's.
    Rect bound = m_format.bounds;
    getMatrix().transformRect(bound);
    return bound;
}

Character* EditTextCharacter::pointTest(Point point)
{
    return isVisible() && m_format.bounds.contains(parentToLocal(point)) ? this : nullptr;
}

Character* EditTextCharacter::findMouseEntity(Point point, const PickRay& ray)
{
    // Goes backwards, so that the object later in the list wins where two overlap. The objects
    // expect the point in the field's space, while `pointTest` below converts it itself.
    if (isVisible() && getPlayer()->isAs3())
        for (int i = m_inlineObjects.size() - 1; i >= 0; --i)
            if (Character* found = m_inlineObjects.at(i)->findMouseEntity(parentToLocal(point), ray))
                return found;
    return pointTest(point);
}

void EditTextCharacter::setFocus()
{
    // The order matters: a read-only field returns before the exchange and so never gets the flag.
    // A second call finds the flag set and leaves the caret where it is.
    if (m_format.readOnly || std::exchange(m_hasFocus, true))
        return;
    // The caret starts behind the last character.
    m_cursor = m_text.characterCount();
    notifyFocus();
}

void EditTextCharacter::killFocus()
{
    // Only a field that had the focus reports its loss; otherwise it would clear the keyboard text
    // that another field is using.
    if (std::exchange(m_hasFocus, false))
        notifyFocus();
}

void EditTextCharacter::notifyFocus()
{
    formatText();
    if (HostInterface* host = getHostInterface())
        host->onTextFieldFocus(m_hasFocus, *this);

    dravo::Keyboard& keyboard = dravo::Globals::GetInstance()->GetInputManager().GetKeyboard();
    // Typing goes on from the field's present text. Losing the focus leaves the keyboard with no
    // field and an empty text.
    keyboard.ResetText(m_hasFocus ? kFieldTextId : kNoTextId, m_hasFocus ? m_text.toWideString() : L"");
}

void EditTextCharacter::markReferences()
{
    // `m_glyphTransforms` is left out on purpose: it is a weak pointer, and marking it would keep
    // the array alive.
    Typed::markReferences();
    markAlive(m_styleSheet.get());
    m_restrict.thisAlive();
}

void EditTextCharacter::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_styleSheet, collectionId);
    m_restrict.clearRefs(collectionId);
}

}  // namespace swfplayer
