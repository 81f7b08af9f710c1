#pragma once

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "swfplayer/display/DisplayObjectContainer.h"
#include "swfplayer/model3d/Model3DAnimator.h"

#include <memory>
#include <vector>

namespace swfplayer
{

class ASArray;

/// A container that also shows an engine scene of its own, over its children. The scene's origin lies at the model's
/// position and its axes are the movie's: at depth 0 a unit is a pixel, y points down and z away from the eye.
///
/// There is no scene after `unload`, nor without a render handler; whatever needs one then does nothing.
class Model3D : public Typed<SWFType::Model3D, DisplayObjectContainer>
{
public:
    explicit Model3D(Player* player);
    ~Model3D() override;

    /// With a list of animation files, named from the working directory, the model gets one animator that blends them;
    /// without, one for each animator that the scene has. A file that cannot be built leaves the scene empty.
    void loadScene(const String& path, const ASArray* animationFiles);
    virtual void unload();

    /// Makes the other model's scene a part of this one, placed by its local transform. Neither keeps the other alive.
    /// An attachment that would be circular is refused.
    void addChildNode(Model3D& child);
    void removeChildNode(Model3D& child);

    /// Materials whose renderer lacks the technique keep theirs.
    void setTechnique(const String& name);
    void addLight();

    /// Null for an index that does not exist.
    Model3DAnimator* getAnimator(int index) const;
    ombrel::scene::CLightSceneNode* getLight(int index) const;
    const ombrel::scene::SceneNodePtr& getSceneRoot() const { return m_sceneRoot; }

    /// `scale` and `animatorCount` can only be written, and the count only grows.
    bool setMember(const String& name, const ASValue& value) override;
    void doActions(float seconds) override;
    void display() override;

private:
    void setupScene();
    void setSceneRoot(ombrel::scene::SceneNodePtr node);
    /// Puts the scene root into the scene of the model that this one is attached to, or else into its own.
    void hangSceneRoot();
    void loadAnimations(const ASArray& files);
    void addAnimator();
    int getAnimatorCount() const { return static_cast<int>(m_animators.size()); }

    /// This model and all that are attached to it, however indirectly.
    std::vector<Ptr<Model3D>> collectFamily();
    void raiseTimelineEnds();

    void placeScene(const Matrix4& matrix);
    void aimCamera(const Root& root);

    WeakPtr<Model3D> m_parentNode;
    std::vector<WeakPtr<Model3D>> m_childNodes;
    float m_scale = 1.0f;

    boost::intrusive_ptr<ombrel::scene::CSceneManager> m_sceneManager;
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> m_camera;
    ombrel::scene::SceneNodePtr m_sceneRoot;
    std::vector<boost::intrusive_ptr<ombrel::scene::CLightSceneNode>> m_lights;

    boost::intrusive_ptr<ombrel::collada::CAnimationSet> m_animationSet;
    Model3DAnimator::BlenderPtr m_blender;    ///< only with animation files
    std::vector<TimelineEnd> m_timelineEnds;  ///< scripts hear of them once the engine has left the scene graph
    std::vector<std::unique_ptr<Model3DAnimator>> m_animators;
};

/// A model that cannot be unloaded: its lights and animators outlast the loading of another scene.
class ParticleSystem final : public Typed<SWFType::ParticleSystem, Model3D>
{
public:
    using Typed::Typed;

    void unload() override {}
};

}  // namespace swfplayer
