#pragma once

#include "Data/Templates.h"

#include <string>
#include <vector>

using MenuSceneList = std::vector<CTemplateMenuScene>;

/// The scenes behind the menus: in file order until SortMenuScenes(), then addressed by index.
MenuSceneList& GetMenuSceneList();
void LoadMenuSceneRecord(CBinaryStream& stream);
void DestroyMenuSceneList(MenuSceneList& scenes);
void SortMenuScenes(MenuSceneList& scenes);

int GetMenuSceneCount(const MenuSceneList& scenes);
/// -1 for an index outside the list.
int GetMenuSceneIdAt(const MenuSceneList& scenes, int index);
/// An empty template for an unknown id.
const CTemplateMenuScene& FindMenuScene(const MenuSceneList& scenes, int id);
/// The base name of the scene's files.
std::string GetMenuSceneName(const MenuSceneList& scenes, int id);
