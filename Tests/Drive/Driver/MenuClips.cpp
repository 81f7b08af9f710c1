/*
 * Finds clips by name in the active menu movies, so that a caller can aim at a point of the window
 * or list the buttons on show. Both public functions walk the menu manager's draw order backwards,
 * topmost movie first, and search each active movie's clip tree from its display root. A hidden
 * clip ends the search of its whole branch. Nothing is kept between calls, so each answer reflects
 * the menus at that moment.
 */
#include "Drive/Driver/MenuClips.h"

#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/CharacterHandle.h"
#include "swfplayer/host/Root.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace
{

/// Depth first, skipping hidden branches.
swfplayer::Character* FindVisible(const swfplayer::CharacterHandle& clip, const std::string& name)
{
    swfplayer::Character* character = clip.getCharacter();
    // Tested before the name, so a hidden clip never matches and its children are not reached.
    if (!character || !character->isVisible())
        return nullptr;
    if (clip.getName().view() == name)
        return character;
    for (const swfplayer::CharacterHandle& child : clip.getChildren())
        if (swfplayer::Character* found = FindVisible(child, name))
            return found;
    return nullptr;
}

/// Each name of a dotted path is looked for below the clip that the name before it found.
swfplayer::Character* FindVisiblePath(const swfplayer::CharacterHandle& clip, const std::string& path)
{
    swfplayer::Character* found = nullptr;
    swfplayer::CharacterHandle from = clip;
    // "stepUnits.btnUp" has 15 characters: the first pass takes 0 to 9, the second 10 to 15, then
    // start becomes 16 and the loop ends. There is no backtracking: if the first "stepUnits" lacks
    // the next name, a later one is not tried.
    for (size_t start = 0; start <= path.size();)
    {
        const size_t end = std::min(path.find('.', start), path.size());
        found = FindVisible(from, path.substr(start, end - start));
        if (!found)
            return nullptr;
        from = swfplayer::CharacterHandle(found);
        start = end + 1;
    }
    return found;
}

bool IsButtonName(std::string_view name)
{
    // The cast matters because std::isalnum is undefined for negative char values.
    const bool plain =
        std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    return plain && (name.starts_with("btn") || name.starts_with("mc_btn"));
}

/// Depth first, skipping hidden branches and clips that cover nothing.
void CollectVisibleButtons(const swfplayer::CharacterHandle& clip, std::vector<std::string>& names)
{
    swfplayer::Character* character = clip.getCharacter();
    if (!character || !character->isVisible())
        return;
    const std::string_view name = clip.getName().view();
    // An empty bound or a repeated name drops only this entry; the children are still visited.
    if (IsButtonName(name) && !character->getStageBound().isEmpty() && std::ranges::find(names, name) == names.end())
        names.emplace_back(name);
    for (const swfplayer::CharacterHandle& child : clip.getChildren())
        CollectVisibleButtons(child, names);
}

}  // namespace

std::vector<std::string> VisibleMenuButtons()
{
    std::vector<std::string> names;
    MenuManager* menus = MenuManager::Instance();
    if (!menus)
        return names;
    const auto& order = menus->GetDrawOrder();
    for (auto index = order.rbegin(); index != order.rend(); ++index)
    {
        if (*index <= 0 || !menus->IsMovieActive(*index))
            continue;
        MenuMovie* movie = menus->GetMovie(*index);
        swfplayer::Root* root = movie ? movie->getRoot() : nullptr;
        if (swfplayer::Character* top = root ? root->getDisplayRoot() : nullptr)
            CollectVisibleButtons(swfplayer::CharacterHandle(top), names);
    }
    return names;
}

std::optional<WindowPoint> FindVisibleMenuClip(const std::string& name, int windowWidth, int windowHeight)
{
    MenuManager* menus = MenuManager::Instance();
    // The sizes are divisors below, so zero must not get through.
    if (!menus || windowWidth <= 0 || windowHeight <= 0)
        return std::nullopt;
    // The movie drawn last lies on top.
    const auto& order = menus->GetDrawOrder();
    for (auto index = order.rbegin(); index != order.rend(); ++index)
    {
        if (*index <= 0 || !menus->IsMovieActive(*index))
            continue;
        MenuMovie* movie = menus->GetMovie(*index);
        swfplayer::Root* root = movie ? movie->getRoot() : nullptr;
        swfplayer::Character* top = root ? root->getDisplayRoot() : nullptr;
        swfplayer::Character* clip = top ? FindVisiblePath(swfplayer::CharacterHandle(top), name) : nullptr;
        if (!clip)
            continue;
        const swfplayer::Rect bound = clip->getStageBound();
        // A match that covers nothing has no usable centre, so the search moves on to the next
        // movie down, not to another clip in this one.
        if (bound.isEmpty())
            continue;
        const swfplayer::Point centre =
            root->movieToStage({(bound.xMin + bound.xMax) * 0.5f, (bound.yMin + bound.yMax) * 0.5f});
        // A stage point of 200 in a window 800 wide gives 0.25.
        return WindowPoint{centre.x / static_cast<float>(windowWidth), centre.y / static_cast<float>(windowHeight)};
    }
    return std::nullopt;
}
