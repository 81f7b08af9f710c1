/*
 * Binds the 3D classes to scripts. Each native function finds the Model3D behind the call, then
 * the animator or light that an index argument names, and passes the converted arguments on. A
 * call on some other object, or with an index that names nothing, is silently ignored. The method
 * table at the end ties script names to these functions, and registration hands the classes to the
 * package.
 */
#include "swfplayer/model3d/ExtensionsPackage.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/model3d/Model3D.h"

namespace swfplayer
{

namespace
{

using ombrel::scene::CLightSceneNode;

/// The animator of `this` that the argument names, or the first when that is missing.
Model3DAnimator* findAnimator(const FunctionCall& fn, int indexArg)
{
    // Converting the index can run a script too, so it comes before the model is looked up.
    const int index = fn.intArg(indexArg, 0);
    const auto* model = fn.thisAs<Model3D>();
    return model ? model->getAnimator(index) : nullptr;
}

/// The light of `this` that the first argument names.
CLightSceneNode* findLight(const FunctionCall& fn)
{
    const int index = fn.intArg(0, 0);
    const auto* model = fn.thisAs<Model3D>();
    // Null for an index out of range, which callers must check.
    return model ? model->getLight(index) : nullptr;
}

void load(const FunctionCall& fn)
{
    // The path is taken relative to the player's working directory. The second argument may list
    // animation files, and without it the model's own animators are used.
    if (auto* model = fn.thisAs<Model3D>())
        model->loadScene(makeFullPath(model->getPlayer()->getWorkDir(), fn.arg(0).toCString()),
                         fn.arg(1).to<ASArray>());
}

// Makes a plain function out of a member function, which the method table needs.
template <void (Model3D::*Operation)()>
void withoutArguments(const FunctionCall& fn)
{
    if (auto* model = fn.thisAs<Model3D>())
        (model->*Operation)();
}

template <void (Model3D::*Operation)(Model3D&)>
void withOtherModel(const FunctionCall& fn)
{
    auto* model = fn.thisAs<Model3D>();
    auto* other = fn.arg(0).to<Model3D>();
    // Both sides must be models, or nothing is attached or detached.
    if (model && other)
        (model->*Operation)(*other);
}

void setTechnique(const FunctionCall& fn)
{
    if (auto* model = fn.thisAs<Model3D>())
        model->setTechnique(fn.arg(0).getString());
}

// Arguments are converted first, since a conversion may run a script that unloads the model.

template <void (Model3DAnimator::*Setter)(int)>
void setAnimatorInt(const FunctionCall& fn)
{
    // The value is argument 0 and the animator's index argument 1, so scripts with a single
    // animator can leave the index out.
    const int value = fn.intArg(0, 0);
    if (Model3DAnimator* animator = findAnimator(fn, 1))
        (animator->*Setter)(value);
}

void setClip(const FunctionCall& fn)
{
    if (Model3DAnimator* animator = findAnimator(fn, 1))
        animator->setClip(fn.arg(0));
}

void setLoop(const FunctionCall& fn)
{
    const bool looping = fn.arg(0).toBool();
    if (Model3DAnimator* animator = findAnimator(fn, 1))
        animator->setLoop(looping);
}

void setWeight(const FunctionCall& fn)
{
    // A missing weight means full weight, while one that is not finite must not reach the
    // blending.
    const float weight = finiteOrZero(fn.floatArg(0, 1.0f));
    if (Model3DAnimator* animator = findAnimator(fn, 1))
        animator->setWeight(weight);
}

void getCurrentAnimation(const FunctionCall& fn)
{
    // The result is left untouched when there is no animator or it plays nothing.
    if (const Model3DAnimator* animator = findAnimator(fn, 0))
        if (const std::optional<int> animation = animator->getCurrentAnimation())
            *fn.result = *animation;
}

void setLightPosition(const FunctionCall& fn)
{
    // Argument 0 is the light's index, so the coordinates start at 1. Missing ones are 0.
    const ombrel::core::vector3df position{fn.floatArg(1, 0.0f), fn.floatArg(2, 0.0f), fn.floatArg(3, 0.0f)};
    if (CLightSceneNode* node = findLight(fn))
        node->setPosition(position);
}

void setLightDiffuse(const FunctionCall& fn)
{
    // Missing components are 1, so a call with the index alone gives opaque white.
    const ombrel::video::SColorf color{fn.floatArg(1, 1.0f), fn.floatArg(2, 1.0f), fn.floatArg(3, 1.0f),
                                       fn.floatArg(4, 1.0f)};
    if (const CLightSceneNode* node = findLight(fn))
        node->getLight()->diffuseColor = color;
}

// Setters that take one int share a template, and the rest have functions of their own because
// their arguments need other conversions or defaults.
constexpr NativeMethod kMethods[] = {
    {"load", load},
    {"unload", withoutArguments<&Model3D::unload>},
    {"addChildNode", withOtherModel<&Model3D::addChildNode>},
    {"removeChildNode", withOtherModel<&Model3D::removeChildNode>},
    {"setCurrentAnimation", setAnimatorInt<&Model3DAnimator::setCurrentAnimation>},
    {"setClip", setClip},
    {"setTransitionTime", setAnimatorInt<&Model3DAnimator::setTransitionTime>},
    {"setLoop", setLoop},
    {"setWeight", setWeight},
    {"getCurrentAnimation", getCurrentAnimation},
    {"setTechnique", setTechnique},
    {"addLight", withoutArguments<&Model3D::addLight>},
    {"setLightPosition", setLightPosition},
    {"setLightDiffuse", setLightDiffuse},
};

}  // namespace

// ParticleSystem lists no methods and names Model3D as its base by its full name, so renaming the
// package or Model3D means changing that string too.
void registerExtensions(ASPackage& package)
{
    const NativeClass classes[] = {
        {.name = "Model3D",
         .base = "flash.display.DisplayObjectContainer",
         .creator = createNative<Model3D>,
         .methods = kMethods},
        {.name = "ParticleSystem", .base = "cvuic.extensions.Model3D", .creator = createNative<ParticleSystem>},
        ASModel3DEvent::kClass,
    };
    package.defineClasses(classes);
}

}  // namespace swfplayer
