/*
 * Turns CSS text into a table from class name to properties, which `findStyle` searches. Scripts
 * hand over the text itself or a file name, and both ways end in `parseCSS`, which cuts out one
 * block at a time and leaves its contents to `parseCSSDeclarations`. Both parsers step from one
 * delimiter to the next and stop without an error at text that is cut short.
 */
#include "swfplayer/text/ASStyleSheet.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/File.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

constexpr size_t kNowhere = std::string_view::npos;

std::string_view trimEnd(std::string_view text)
{
    // For blank text the search gives npos, and npos + 1 wraps to 0, so that the result is empty.
    return text.substr(0, text.find_last_not_of("\t\n\r ") + 1);
}

void nativeParseCSS(const FunctionCall& fn)
{
    if (auto* sheet = fn.thisAs<ASStyleSheet>(); sheet && fn.nargs == 1)
        sheet->parseCSS(fn.arg(0).getString().view());
    *fn.result = true;
}

void nativeLoad(const FunctionCall& fn)
{
    auto* sheet = fn.thisAs<ASStyleSheet>();
    const std::unique_ptr<File> file = sheet && fn.nargs == 1 ? File::open(fn.arg(0).toCString()) : nullptr;
    *fn.result = file != nullptr;
    if (!file)
        return;

    // A negative size counts as an empty file.
    std::string text(std::max(file->seekToEnd(), 0), '\0');
    file->seek(0);
    file->read(text.data(), static_cast<int>(text.size()));
    // `c_str` ends the text at its first zero byte, so that a tail which the read did not fill is
    // left out.
    sheet->parseCSS(text.c_str());
}

constexpr NativeMethod kMethods[] = {{"load", nativeLoad}, {"parseCSS", nativeParseCSS}};

}  // namespace

constinit const NativeClass ASStyleSheet::kClass = {
    .name = "StyleSheet", .creator = createNative<ASStyleSheet>, .methods = kMethods};

void ASStyleSheet::nativeConstruct(const FunctionCall& fn)
{
    auto* sheet = new ASStyleSheet(fn.getPlayer());
    sheet->setConstructor(ASValue(nativeConstruct));
    addNativeMethods(*sheet, kMethods);
    *fn.result = sheet;
}

void ASStyleSheet::parseCSS(std::string_view text)
{
    m_styles.clear();
    for (size_t dot = text.find('.'); dot != kNowhere;)
    {
        const size_t open = text.find('{', dot);
        // Without a '{', `open` is npos and this search fails too, so that one test covers both
        // braces. Styles read before that point stay.
        const size_t close = text.find('}', open);
        if (close == kNowhere)
            return;
        m_styles.setNoCase(String(trimEnd(text.substr(dot + 1, open - dot - 1))),
                           parseCSSDeclarations(text.substr(open, close - open)));
        // Going on behind the '}' keeps a dot inside a block, as in "0.5", from starting a
        // selector.
        dot = text.find('.', close);
    }
}

PropertyTable parseCSSDeclarations(std::string_view block)
{
    PropertyTable properties;
    for (size_t colon = block.find(':'); colon != kNowhere;)
    {
        std::string_view name = trimEnd(block.substr(0, colon));
        // The name starts behind the last separator: "{color" gives "color". With no separator,
        // npos + 1 is 0 and nothing is cut off.
        name.remove_prefix(name.find_last_of("\t\n ,;{") + 1);
        const size_t start = std::min(block.find_first_not_of(' ', colon + 1), block.size());
        const size_t end = block.find(';', start);
        properties.setNoCase(String(name), String(block.substr(start, end - start)));
        // Searching from the ';' skips colons within the value: "a: x:y; b: z" gives a = "x:y" and
        // b = "z". A last value without a ';' makes `end` npos, which ends the loop.
        colon = block.find(':', end);
    }
    return properties;
}

}  // namespace swfplayer
