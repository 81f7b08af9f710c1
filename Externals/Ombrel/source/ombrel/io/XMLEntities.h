#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace ombrel::io
{

struct SXMLEntity
{
    std::string_view text;
    char character = 0;
};

/// What the reader decodes. The writer uses all but the apostrophe's.
inline constexpr SXMLEntity kXMLEntities[] = {{"&amp;", '&'},   {"&lt;", '<'},   {"&gt;", '>'},  {"&quot;", '"'},
                                              {"&apos;", '\''}, {"&#10;", '\n'}, {"&#13;", '\r'}};

/// Replaces the entities above and those of `extra` in one pass; any other stays as it is written.
template <class Char>
std::basic_string<Char> decodeXMLEntities(std::basic_string_view<Char> text, std::span<const SXMLEntity> extra = {})
{
    const auto findLeading = [&text](std::span<const SXMLEntity> entities) -> const SXMLEntity* {
        for (const SXMLEntity& entity : entities)
            if (text.size() >= entity.text.size() && std::equal(entity.text.begin(), entity.text.end(), text.begin()))
                return &entity;
        return nullptr;
    };

    std::basic_string<Char> result;
    for (size_t ampersand; (ampersand = text.find('&')) != text.npos;)
    {
        result += text.substr(0, ampersand);
        text.remove_prefix(ampersand);
        const SXMLEntity* entity = findLeading(kXMLEntities);
        if (!entity)
            entity = findLeading(extra);
        result += static_cast<Char>(entity ? entity->character : '&');
        text.remove_prefix(entity ? entity->text.size() : 1);
    }
    return result += text;
}

}  // namespace ombrel::io
