#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/text/TextStyle.h"

namespace swfplayer
{

/// The CSS classes that the HTML of a text field can name.
class ASStyleSheet final : public Typed<SWFType::StyleSheet>
{
public:
    using Typed::Typed;

    /// StyleSheet, for the package flash.text.
    static const NativeClass kClass;
    /// ActionScript 2's TextField.StyleSheet.
    static void nativeConstruct(const FunctionCall& fn);

    /// Replaces every style. Only selectors with a dot count, and they are named by what follows it.
    void parseCSS(std::string_view text);
    /// Null for an unknown class. Letter case is ignored.
    const PropertyTable* findStyle(const String& name) const { return m_styles.getNoCase(name); }

    String toString() const override { return "[object StyleSheet]"; }

private:
    StringHash<PropertyTable, String> m_styles;
};

/// Reads "name: value; name: value". A value keeps the spaces at its end.
PropertyTable parseCSSDeclarations(std::string_view block);

}  // namespace swfplayer
