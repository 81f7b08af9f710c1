// What scripts can read and change of a text field.
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/text/ASStyleSheet.h"
#include "swfplayer/text/ASTextFormat.h"
#include "swfplayer/text/EditTextCharacter.h"

namespace swfplayer
{
namespace
{

// The cast comes before the check, so a number too large for a float, which turns infinite, ends
// as 0 just like NaN. Every length a script sets in this file passes through here, which keeps
// non-finite values out of the bounds and the layout.
float toLength(const ASValue& value)
{
    return finiteOrZero(static_cast<float>(value.toNumber()));
}

}  // namespace

// The text field's own table is asked first, so a built-in name wins over a member of the same
// name that the base class would find.
bool EditTextCharacter::getMember(const String& name, ASValue& result)
{
    return getBuiltinMember(BuiltinTable::TextField, name, &result) || Typed::getMember(name, result);
}

// Width, Height and Leading are missing here although setFormatMember accepts them: reading them
// is left to the base class.
bool EditTextCharacter::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::Text: result = m_text; return true;
    case StandardMember::HtmlText: result = m_htmlText; return true;
    // This is the extent of the text as last laid out, not the width of the field, which lies in
    // m_format.bounds.
    case StandardMember::TextWidth: result = m_layout.getTextBounds().width(); return true;
    case StandardMember::TextHeight: result = m_layout.getTextBounds().height(); return true;
    case StandardMember::TextColor: result = toColorNumber(m_format.textColor); return true;
    case StandardMember::Border: result = m_definition->hasBorder(); return true;
    case StandardMember::Multiline: result = m_format.multiline; return true;
    case StandardMember::WordWrap: result = m_format.wordWrap; return true;
    case StandardMember::Type: result = m_format.readOnly ? "dynamic" : "input"; return true;
    case StandardMember::BackgroundColor: result = toColorNumber(m_backgroundColor); return true;
    case StandardMember::StyleSheet: result = m_styleSheet.get(); return true;
    case StandardMember::MaxChars: result = m_format.maxChars; return true;
    case StandardMember::DisplayAsPassword: result = m_format.password; return true;
    case StandardMember::Restrict: result = m_restrict; return true;
    case StandardMember::NumLines: result = m_layout.getLines().size(); return true;
    default: return Typed::getStandardMember(id, result);
    }
}

// A value takes one of three ways. Text goes through setTextValue, Restrict and Type are stored
// without a new layout, and whatever setFormatMember accepts is followed by formatText.
bool EditTextCharacter::setStandardMember(StandardMember id, const ASValue& value)
{
    switch (id)
    {
    case StandardMember::Text:
    case StandardMember::HtmlText: setTextValue(value.toString(), id == StandardMember::HtmlText); return true;
    case StandardMember::Restrict: m_restrict = value; return true;
    case StandardMember::Type:
        // Case does not matter, and any other word leaves the field as it was. The member still
        // counts as handled, so the base class is not asked.
        if (value.getString().equalsNoCase("input"))
            m_format.readOnly = false;
        else if (value.getString().equalsNoCase("dynamic"))
            m_format.readOnly = true;
        return true;
    default:
        if (!setFormatMember(id, value))
            return Typed::setStandardMember(id, value);
        formatText();
        return true;
    }
}

// Only stores the value and tells whether the member belongs to the format. The caller has to run
// formatText afterwards, or the layout keeps the old values.
bool EditTextCharacter::setFormatMember(StandardMember id, const ASValue& value)
{
    Rect& bounds = m_format.bounds;
    switch (id)
    {
    // The left edge stays and the right one moves: with xMin at -2, a width of 100 puts xMax at
    // 98. Height works the same way from yMin.
    case StandardMember::Width: bounds.xMax = bounds.xMin + toLength(value); return true;
    case StandardMember::Height: bounds.yMax = bounds.yMin + toLength(value); return true;
    case StandardMember::TextColor: m_format.textColor = toOpaqueColor(value.toInt()); return true;
    // The border is kept in the definition, not in this field's copy of the format, so the change
    // reaches every field made from the same definition.
    case StandardMember::Border: m_definition->setBorder(value.toBool()); return true;
    case StandardMember::Multiline: m_format.multiline = value.toBool(); return true;
    case StandardMember::WordWrap: m_format.wordWrap = value.toBool(); return true;
    case StandardMember::Leading: m_format.paragraph.leading = toLength(value); return true;
    case StandardMember::BackgroundColor: m_backgroundColor = toOpaqueColor(value.toInt()); return true;
    case StandardMember::StyleSheet: m_styleSheet = value.to<ASStyleSheet>(); return true;
    case StandardMember::MaxChars: m_format.maxChars = value.toInt(); return true;
    case StandardMember::DisplayAsPassword: m_format.password = value.toBool(); return true;
    default: return false;
    }
}

// Members that the object does not have leave the field's own values alone, so a format with
// nothing but a size changes only the size. The layout is redone once, at the end.
void EditTextCharacter::setTextFormat(ASObject& format)
{
    ASValue value;
    for (const auto& [name, length] : kParagraphLengths)
        if (format.getMember(name, value))
            m_format.paragraph.*length = toLength(value);
    if (format.getMember("size", value))
        m_format.textHeight = toLength(value);
    if (format.getMember("color", value))
        m_format.textColor = toOpaqueColor(value.toInt());
    // The index of the matching name becomes the enum value, so kAlignmentNames must keep the
    // order of TextAlign. An unknown name changes nothing.
    if (format.getMember("align", value))
        for (size_t i = 0; i < std::size(kAlignmentNames); ++i)
            if (value.getString() == kAlignmentNames[i])
                m_format.paragraph.alignment = static_cast<TextAlign>(i);
    // Has to come before formatText, so that the text is laid out with the new font.
    setFont(format);
    formatText();
}

// Whatever the format leaves out is taken from the current font: a bold font given only italic =
// true ends up bold and italic under the same name.
void EditTextCharacter::setFont(ASObject& format)
{
    const Font::Style current = m_format.font ? m_format.font->getStyle() : Font::Style();
    ASValue value;
    const String name = format.getMember("font", value) ? value.toString() : current.name;
    const bool bold = format.getMember("bold", value) ? value.toBool() : current.bold;
    const bool italic = format.getMember("italic", value) ? value.toBool() : current.italic;
    // Without this return, each call would allocate a font even if it asks for nothing new.
    if (name == current.name && bold == current.bold && italic == current.italic)
        return;

    // The movie's font is copied, because other texts share it.
    m_format.font = new Font(getPlayer());
    // The style of a font found under that name is copied first and then overwritten with the
    // name, bold and italic worked out above, so the request wins over what the found font says.
    if (const auto* exported = objectCast<Font>(findResource(name)))
        m_format.font->copyStyle(*exported);
    Font::Style& style = m_format.font->editStyle();
    style.name = name;
    style.bold = bold;
    style.italic = italic;
}

}  // namespace swfplayer
