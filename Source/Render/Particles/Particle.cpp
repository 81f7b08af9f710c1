/*
 * Carries one particle from a reused record to the step that marks it dead. Init resets the record
 * and links it to its emitter, whose settings drive the rest; Update then ages it, applies curves
 * and affectors, tests for expiry and moves it last. Death only clears the alive flag, and the
 * record and its mesh node stay until they are removed separately.
 */
#include "Render/Particles/Particle.h"

#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CEmitterInstance.h"
#include "ombrel/core/Math.h"

using namespace ombrel;

namespace spark
{

void Particle::Init(CEmitterInstance& owner)
{
    *this = {};
    emitter = &owner;
    alive = true;
    if (const plane3df* plane = owner.GetSettings().clipPlane)
        clipPlane = *plane;
    // Needs the emitter set above, from which a mesh particle takes the name of its scene and the
    // parent for its node.
    SetKind(owner.GetSettings().particleKind);
}

void Particle::SetKind(ParticleKind newKind)
{
    if (newKind == kind)
        return;
    RemoveMeshNode();
    kind = newKind;
    if (kind != ParticleKind::Mesh || emitter->getUserTag().empty())
        return;

    meshNode = CEffectsManager::GetInstance().LoadScene(emitter->getUserTag());
    if (meshNode)
    {
        meshNode->setVisible(false);  // until it has been posed
        emitter->addChild(meshNode);
    }
}

void Particle::RemoveMeshNode()
{
    if (meshNode)
        emitter->removeChild(std::exchange(meshNode, nullptr));
}

void Particle::Update(float dt)
{
    age += dt;
    if (age < 0.0f)
    {
        alive = false;
        return;
    }

    previousPosition = position;
    const float lifeFraction = age / life;
    ApplyCurves(lifeFraction);
    // Affectors come after the curves and so have the last word; a velocity curve overwrites in
    // each step what they did to the velocity before.
    for (const AffectorPtr& affector : emitter->GetAffectors())
        affector->Apply(dt, lifeFraction, *this);

    if (HasExpired())
    {
        alive = false;
        return;
    }
    // Here dt is in seconds but velocity is per ms: 0.02 s at 0.1 units per ms makes 0.02 * 1000 *
    // 0.1 = 2 units, before the parent's scale.
    position += dt * kMsPerSecond * velocity * emitter->GetParentScale();
    if (meshNode)
        meshNode->setPosition(position);
}

void Particle::ApplyCurves(float lifeFraction)
{
    const EmitterSettings& settings = emitter->GetSettings();
    if (settings.colourCurve)
    {
        const core::vector4df base(initialColour.R, initialColour.G, initialColour.B, initialColour.A);
        const core::vector4df now = settings.colourCurve->Evaluate(lifeFraction, base);
        colour = {core::truncateToInt(now.X), core::truncateToInt(now.Y), core::truncateToInt(now.Z),
                  core::truncateToInt(now.W)};
    }
    if (settings.sizeCurve)
        size = settings.sizeCurve->Evaluate(lifeFraction, initialSize);
    if (settings.velocityCurve)
        velocity = settings.velocityCurve->Evaluate(lifeFraction, initialVelocity);

    if (settings.ignoreFollowCurve)
        followWeight = 0.0f;
    else
        settings.followCurve.Evaluate(lifeFraction, &followWeight);
}

bool Particle::HasExpired() const
{
    // Alpha 0 ends a particle before its time, and since the colour curve's result is truncated,
    // 0.9 already counts as 0.
    if (age > life || colour.A == 0)
        return true;
    return emitter->GetSettings().killBehindCamera && emitter->IsBehindCameraPlane(emitter->ToWorld(position));
}

}  // namespace spark
