#pragma once

#include "Render/Particles/CEmitterInstance.h"

#include <string>
#include <vector>

/// One live particle effect: the emitters of a record of the effect library, under one parent node.
/// An effect that the library lacks has no emitters, and is always finished.
class CZoltEffect
{
public:
    CZoltEffect() = default;
    CZoltEffect(const CZoltEffect&) = delete;
    CZoltEffect& operator=(const CZoltEffect&) = delete;
    ~CZoltEffect() { RemoveEmitters(); }

    /// Shows and restarts the effect, or hides it. Only the first call makes emitters.
    void Load(const std::string& name, bool show);
    /// Replaces the emitters by those of the record at which the stream stands. A damaged one gives none.
    void CreateEmitters(CBinaryStream& stream);
    void SetParentNode(ombrel::scene::SceneNodePtr parent);

    void SetVisible(bool visible);
    void Restart(bool clearParticles);
    void SetPaused(bool paused);
    void SetEmissionEnabled(bool enabled);
    void SetKillBehindCamera(bool kill);
    /// Scales the parent node, and has the sprites follow.
    void SetScale(const ombrel::core::vector3df& scale);

    bool IsAnyEmitterVisible() const;
    bool IsFinished() const;
    const std::string& GetName() const { return m_name; }
    const std::vector<spark::EmitterPtr>& GetEmitters() const { return m_emitters; }

    // For its owner
    bool active = false;  ///< A burst has been started.
    int id = -1;

private:
    void RemoveEmitters();

    std::vector<spark::EmitterPtr> m_emitters;
    std::string m_name;
    ombrel::scene::SceneNodePtr m_parent;
    bool m_loaded = false;
};
