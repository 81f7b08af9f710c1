/*
 * Connects scripts to text fields. The functions in the table read a call's arguments, work on an
 * EditTextCharacter and put any answer into fn.result. createTextField() is behind both ways to
 * make a field: the constructor function, and the class that registerText() defines in a package.
 */
#include "swfplayer/text/TextNatives.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/text/ASStyleSheet.h"
#include "swfplayer/text/ASTextFormat.h"
#include "swfplayer/text/EditTextCharacter.h"

namespace swfplayer
{
namespace
{

/// The method does nothing on any other object.
template <void (*Method)(EditTextCharacter&, const FunctionCall&)>
void onField(const FunctionCall& fn)
{
    // The cast is done once here, so the methods below can count on having a field.
    if (auto* field = fn.thisAs<EditTextCharacter>())
        Method(*field, fn);
}

void setTextFormat(EditTextCharacter& field, const FunctionCall& fn)
{
    // Takes effect only with exactly one argument, which must be a text format. A call that also
    // names a range of characters is ignored.
    if (auto* format = fn.arg(0).to<ASTextFormat>(); format && fn.nargs == 1)
        field.setTextFormat(*format);
}

void getTextFormat(EditTextCharacter& field, const FunctionCall& fn)
{
    ASTextFormat* format = ASTextFormat::create(fn);
    format->describe(field.getFormat());
    *fn.result = format;
}

void appendText(EditTextCharacter& field, const FunctionCall& fn)
{
    // The whole text is set again under the same HTML flag, so the added part is treated like the
    // text before it.
    String text = field.getHtmlText();
    field.setText(text.append(fn.arg(0).getString().view()), field.isHtml());
}

void getCharBoundaries(EditTextCharacter& field, const FunctionCall& fn)
{
    *fn.result = createRectangleObject(field.getPlayer(), field.getCharBoundaries(fn.arg(0).toInt()));
}

void getLineText(EditTextCharacter& field, const FunctionCall& fn)
{
    const int index = fn.arg(0).toInt();
    const std::span<const TextLayout::Line> lines = field.getLayout().getLines();
    // An index out of range selects the empty range from 0 to 0. The second argument of substr()
    // is an end and not a length: a line with first 5 and count 7 is the range from 5 to 12.
    const TextLayout::Line line = index >= 0 && index < std::ssize(lines) ? lines[index] : TextLayout::Line{};
    *fn.result = field.getText().substr(line.first, line.first + line.count);
}

void getImageReference(EditTextCharacter& field, const FunctionCall& fn)
{
    *fn.result = field.findInlineObject(fn.arg(0).getString());
}

constexpr NativeMethod kMethods[] = {
    {"setTextFormat", onField<setTextFormat>}, {"getTextFormat", onField<getTextFormat>},
    {"appendText", onField<appendText>},       {"getCharBoundaries", onField<getCharBoundaries>},
    {"getLineText", onField<getLineText>},     {"getImageReference", onField<getImageReference>},
};

ASObject* createTextField(Player* player)
{
    return EditTextCharacter::create(player);
}

}  // namespace

NativeMethods getTextFieldMethods()
{
    return kMethods;
}

ASObject* createTextFieldConstructor(Player* player)
{
    auto* constructor =
        new ASCppFunction(player, [](const FunctionCall& fn) { *fn.result = createTextField(fn.getPlayer()); });
    // Lets a script write new TextField.StyleSheet().
    constructor->setMemberByName("StyleSheet", ASValue(ASStyleSheet::nativeConstruct));
    return constructor;
}

void registerText(ASPackage& package)
{
    package.defineClass(ASStyleSheet::kClass);
    package.defineClass({.name = "TextField", .base = "flash.display.DisplayObject", .creator = createTextField});
}

}  // namespace swfplayer
