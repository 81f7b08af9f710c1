#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"
#include "Race/Script/ScriptManager.h"

/// An object's Lua script. That of object 12 may define `Obj12_OnInit`, `Obj12_OnEnter` and `Obj12_OnExit`.
class ScriptComponent : public RuntimeComponent<CComponentScript>
{
public:
    using RuntimeComponent::RuntimeComponent;

    /// Runs the script's text and then its start function.
    void Init() override;

    /// For the player's car entering and leaving the object's trigger box.
    ScriptStart OnEnter() { return Start(m_enterRef); }
    ScriptStart OnExit() { return Start(m_exitRef); }

private:
    ScriptStart Start(int functionRef);
    std::string DescribeOrigin() const;

    int m_enterRef = kNoScriptFunction;
    int m_exitRef = kNoScriptFunction;
};
