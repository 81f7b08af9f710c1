/*
 * Fills a script's text format object, either from the arguments of a constructor call or from the
 * current format of a field. Both ways set ordinary members by name, so that a member nobody gave
 * stays unset.
 */
#include "swfplayer/text/ASTextFormat.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/text/EditTextDefinition.h"

namespace swfplayer
{
namespace
{

constexpr const char* kArgumentNames[] = {"font",   "size",  "color",      "bold",        "italic", "underline", "url",
                                          "target", "align", "leftMargin", "rightMargin", "indent", "leading"};

}  // namespace

ASTextFormat* ASTextFormat::create(const FunctionCall& fn)
{
    auto* format = new ASTextFormat(fn.getPlayer());
    // The position of an argument picks its name: the third becomes "color". Arguments beyond the
    // table are ignored.
    for (int i = 0; i < fn.nargs && i < std::ssize(kArgumentNames); ++i)
        format->setMember(kArgumentNames[i], fn.arg(i));
    return format;
}

void ASTextFormat::nativeConstruct(const FunctionCall& fn)
{
    *fn.result = create(fn);
}

void ASTextFormat::describe(const FieldFormat& format)
{
    for (const auto& [name, length] : kParagraphLengths)
        setMember(name, format.paragraph.*length);
    setMember("size", format.textHeight);
    setMember("color", format.textColor.a << 24 | toColorNumber(format.textColor));
    // The unsigned cast lets one comparison reject negative values as well. An alignment without a
    // name leaves "align" as it was.
    if (const auto alignment = static_cast<size_t>(format.paragraph.alignment); alignment < std::size(kAlignmentNames))
        setMember("align", kAlignmentNames[alignment]);
    // The members below are read through the font, so a field without one leaves them untouched.
    if (!format.font)
        return;
    setMember("font", format.font->getStyle().name);
    setMember("bold", format.font->getStyle().bold);
    setMember("italic", format.font->getStyle().italic);
}

}  // namespace swfplayer
