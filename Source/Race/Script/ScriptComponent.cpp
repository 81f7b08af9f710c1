/*
 * Loads an object's script and starts its functions through the shared ScriptManager. Init runs
 * the text, then OnInit, and keeps references to the other two functions for Start. The scripts
 * share one caller global, so both Init and Start set it before they enter Lua.
 */
#include "Race/Script/ScriptComponent.h"

#include "Data/Objects/GameObject.h"
#include "Data/Objects/GameObjectLayer.h"

void ScriptComponent::Init()
{
    if (GetData().m_scriptName.empty())
        return;

    ScriptManager& scripts = ScriptManager::GetInstance();
    const int id = GetOwner().GetInstanceId();
    scripts.SetGlobalInt(kScriptCallerGlobal, id);
    scripts.RunString(GetData().m_scriptName, DescribeOrigin());
    scripts.StartThread(scripts.GetFunctionRef("OnInit", id));

    // Looked up after OnInit has run to its end or first yield, so functions that it defines are
    // found too.
    m_enterRef = scripts.GetFunctionRef("OnEnter", id);
    m_exitRef = scripts.GetFunctionRef("OnExit", id);
}

ScriptStart ScriptComponent::Start(int functionRef)
{
    if (GetData().m_scriptName.empty())
        return ScriptStart::NoScript;

    ScriptManager& scripts = ScriptManager::GetInstance();
    scripts.SetGlobalInt(kScriptCallerGlobal, GetOwner().GetInstanceId());
    return scripts.StartThread(functionRef);
}

std::string ScriptComponent::DescribeOrigin() const
{
    const GameObjectLayer* layer = GetOwner().GetLayer();
    return (layer ? layer->GetFileName() + ", object " : "object ") + std::to_string(GetOwner().GetInstanceId());
}
