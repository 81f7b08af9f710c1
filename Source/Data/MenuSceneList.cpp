/*
 * Holds the menu scenes in one shared list that is filled record by record from a stream, can be
 * sorted by key, and is searched by id or index.
 */
#include "Data/MenuSceneList.h"

#include "Data/KeyedList.h"

MenuSceneList& GetMenuSceneList()
{
    static MenuSceneList scenes;
    return scenes;
}

void LoadMenuSceneRecord(CBinaryStream& stream)
{
    // A later record with the same id replaces the earlier one and moves to the end.
    AppendReplacing(GetMenuSceneList(), ReadRecord<CTemplateMenuScene>(stream), &CTemplateMenuScene::m_id);
}

void DestroyMenuSceneList(MenuSceneList& scenes)
{
    scenes = MenuSceneList();
}

void SortMenuScenes(MenuSceneList& scenes)
{
    // Stable, so scenes with equal keys keep the order they had.
    std::ranges::stable_sort(scenes, {}, &CTemplateMenuScene::m_sortKey);
}

int GetMenuSceneCount(const MenuSceneList& scenes)
{
    return static_cast<int>(scenes.size());
}

// An index outside the list gives -1.
int GetMenuSceneIdAt(const MenuSceneList& scenes, int index)
{
    const CTemplateMenuScene* scene = ElementAt(scenes, index);
    return scene ? scene->m_id : -1;
}

// An unknown id gives the shared empty scene, so GetMenuSceneName returns an empty text for it.
const CTemplateMenuScene& FindMenuScene(const MenuSceneList& scenes, int id)
{
    return OrEmpty(FindBy(scenes, &CTemplateMenuScene::m_id, id));
}

std::string GetMenuSceneName(const MenuSceneList& scenes, int id)
{
    return FindMenuScene(scenes, id).m_name;
}
