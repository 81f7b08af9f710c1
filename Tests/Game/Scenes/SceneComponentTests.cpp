/*
 * Checks how an object's mesh, functional animation and skeletal animation components act together
 * on a loaded model. The fixture moves to the test files' folder, mounts it in the device's file
 * system and registers the component types. Its helpers fill in component data, and MakeObject
 * turns that data into an initialised object whose results are read back through the mesh's scene
 * node or the skeletal component's layers. The tests pass the elapsed milliseconds to the updates
 * themselves, so positions and clip times can be compared with exact numbers. The rotation test
 * needs neither the fixture nor a device.
 */
#include "Data/Components/SceneComponents.h"
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"
#include "GameOptions/GameOptions.h"
#include "Ombrel/Support/TestDevice.h"
#include "Render/Animation/FunctionalAnimationComponent.h"
#include "Render/Animation/IAnimator.h"
#include "Render/Animation/SkeletalAnimationComponent.h"
#include "Scenes/GameEngineFactory.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MeshComponent.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/io/IFileSystem.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace ombrel;

namespace
{

/// Counts the events that a component is sent.
class Listener : public IComponent
{
public:
    explicit Listener(GameObject& owner) : IComponent(owner, 1) {}
    void OnEvent(int eventId, const void* data) override
    {
        // The payload is read as a clip number for the clip-end event alone. For other ids its
        // type is not known here, so the pointer is left untouched and -1 is stored.
        events.emplace_back(eventId,
                            eventId == SkeletalAnimationComponent::kClipEndEvent ? *static_cast<const int*>(data) : -1);
    }
    std::vector<std::pair<int, int>> events;  ///< id, and the clip of a clip's end
};

class SceneComponents : public testing::Test
{
protected:
    // The current folder belongs to the whole process. It is remembered before the body changes it
    // and put back by the destructor; otherwise later tests would resolve their relative paths
    // among these files.
    SceneComponents() : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(test::Fixture());
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        // MakeObject creates components by type hash, so the types are registered before a test
        // can build its first object.
        RegisterSceneComponents();
    }
    ~SceneComponents() override { std::filesystem::current_path(m_previousFolder); }

    /// An object at `place` with the components of these data, in this order.
    template <class... Data>
    std::unique_ptr<GameObject> MakeObject(const CComponentBase& place, const Data&... data)
    {
        auto object = std::make_unique<GameObject>(1);
        // The place goes in first. The fold below then runs over the comma operator, which works
        // strictly from left to right, so the components are added in the order of the arguments.
        object->AddComponent(CreateRuntimeComponent(place.kTypeHash, *object, &place));
        (object->AddComponent(CreateRuntimeComponent(data.kTypeHash, *object, &data)), ...);
        // Init waits until the last component has been added, so that no component starts up on a
        // half-built object.
        object->Init();
        return object;
    }

    static CComponentBase Place(core::vector3df position = {}, core::vector3df degrees = {}, bool visible = true)
    {
        CComponentBase place;
        place.m_enabled = true;
        place.m_position = position;
        place.m_rotation = degrees;
        place.m_scale = {1.0f, 1.0f, 1.0f};
        place.m_visible = visible;
        return place;
    }

    static CComponentMesh Model(const char* file)
    {
        CComponentMesh mesh;
        mesh.m_fileName = file;
        return mesh;
    }

    // The data's field names do not tell their use: m_string1 is the file that the clips are read
    // from, m_string2 the clip to start, and the three flags are loop, mixer and blender, in that
    // order.
    static CComponentSkeletalAnimation Clips(const char* clip, bool loop, bool mixer = false, bool blender = false)
    {
        CComponentSkeletalAnimation data;
        data.m_string1 = "animated_box.bdae";
        data.m_string2 = clip;
        data.m_float = 1.0f;
        data.m_flag1 = loop;
        data.m_flag2 = mixer;
        data.m_flag3 = blender;
        return data;
    }

    GameEngineFactory& factory = g_gameEngineFactory;
    test::TestDevice device{64, 48};

private:
    std::filesystem::path m_previousFolder;
};

TEST_F(SceneComponents, PlacesTheModelAtItsObjectAndHidesWhatTheObjectHides)
{
    ASSERT_NE(GameSceneManager::GetInstance(), nullptr);
    const auto shown = MakeObject(Place({1, 2, 3}, {0, 90, 0}), Model("animated_box.bdae"));
    const MeshComponent* mesh = shown->GetComponent<MeshComponent>();
    ASSERT_TRUE(mesh && mesh->GetNode());
    EXPECT_EQ(mesh->GetNode()->getPosition(), core::vector3df(1, 2, 3));
    // A quaternion holds half the angle: 90 degrees about Y gives Y = sin 45 and W = cos 45, both
    // 0.7071068.
    const core::quaternion q = mesh->GetNode()->getRotation();
    EXPECT_NEAR(q.Y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(q.W, 0.7071068f, 1e-6f);
    EXPECT_TRUE(mesh->GetNode()->isVisible());

    // A hidden object still loads its model. The node must exist, with its visibility switched
    // off.
    const auto hidden = MakeObject(Place({}, {}, false), Model("animated_box.bdae"));
    ASSERT_TRUE(hidden->GetComponent<MeshComponent>()->GetNode());
    EXPECT_FALSE(hidden->GetComponent<MeshComponent>()->GetNode()->isVisible());

    // Without data or a file nothing is loaded, and a missing file leaves no node either.
    host::LogCapture log;
    for (const char* file : {"", "nothere.bdae"})
        EXPECT_FALSE(MakeObject(Place(), Model(file))->GetComponent<MeshComponent>()->GetNode()) << file;
}

TEST(SceneComponentRotation, TurnsEulerDegreesAboutXThenYThenZ)
{
    struct Case
    {
        core::vector3df degrees;
        core::quaternion expected;
    };
    // The sine and the cosine of 45 degrees, half of each 90 degree turn below. The 180 degree
    // case halves to 90, hence Y = 1 and W = 0.
    const float h = 0.7071068f;
    for (const Case& c :
         {Case{{0, 90, 0}, {0, h, 0, h}}, Case{{90, 0, 0}, {h, 0, 0, h}}, Case{{0, 0, 90}, {0, 0, h, h}},
          Case{{0, 0, 0}, {0, 0, 0, 1}}, Case{{0, 180, 0}, {0, 1, 0, 0}}})
    {
        const core::quaternion q = QuaternionFromEulerDegrees(c.degrees);
        EXPECT_NEAR(q.X, c.expected.X, 1e-6f);
        EXPECT_NEAR(q.Y, c.expected.Y, 1e-6f);
        EXPECT_NEAR(q.Z, c.expected.Z, 1e-6f);
        EXPECT_NEAR(q.W, c.expected.W, 1e-6f);
    }
}

TEST_F(SceneComponents, MovesTheModelAlongItsFunctionalAnimation)
{
    CComponentFunctionalAnimation slide;
    slide.m_from = {0, 0, 0};
    slide.m_to = {10, 0, 0};
    slide.m_animationType = 0;  // once
    slide.m_interpolation = 0;  // linear, stored one less
    slide.m_duration = 1.0f;
    const auto object = MakeObject(Place(), Model("animated_box.bdae"), slide);
    const auto node = object->GetComponent<MeshComponent>()->GetNode();
    ASSERT_TRUE(node);
    // Four steps of 250 ms fill the duration of one second, and a linear slide from 0 to 10 covers
    // 2.5 in each.
    for (const float expected : {2.5f, 5.0f, 7.5f, 10.0f})
    {
        // The animators of the shared registry move on first and the object's own update follows
        // with the same time. The node is read after both.
        IAnimator::UpdateAll(IAnimator::GetRegistry(), 250);
        object->Update(250);
        EXPECT_FLOAT_EQ(node->getPosition().X, expected);
    }
}

TEST_F(SceneComponents, BuildsOneToFourLayersByItsFlags)
{
    struct Case
    {
        bool mixer, blender;
        int layers;
    };
    // Each flag doubles the layers: one with neither, two with either, 2 x 2 = 4 with both.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 2}, Case{true, true, 4}})
    {
        const auto object = MakeObject(Place(), Model("animated_box.bdae"), Clips("drive", true, c.mixer, c.blender));
        const auto* skeletal = object->GetComponent<SkeletalAnimationComponent>();
        ASSERT_NE(skeletal, nullptr);
        EXPECT_EQ(skeletal->GetLayerCount(), c.layers) << c.mixer << c.blender;
        EXPECT_NE(skeletal->GetLayer(0).clip, -1);
        EXPECT_EQ(skeletal->GetLayer(0).length, 2000) << "the default clip, \"drive\", runs from 1000 to 3000 ms";
    }
}

TEST_F(SceneComponents, TellsItsListenersOnceWhenAClipThatDoesNotLoopEnds)
{
    const auto object = MakeObject(Place(), Model("animated_box.bdae"), Clips("drive", false));
    auto* skeletal = object->GetComponent<SkeletalAnimationComponent>();
    ASSERT_NE(skeletal, nullptr);
    Listener listener(*object);
    skeletal->AddClipEndListener(listener);
    // 16 ms frames; the clock moves on every fifth, with the time of all five.
    for (int frame = 0; frame < 200; ++frame)
        skeletal->Update(16);
    // 200 frames of 16 ms make 3200 ms, well past the clip's 2000. The end is reached after 25
    // clock steps of 80 ms, and the updates that follow must not report it again.
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0], std::pair(SkeletalAnimationComponent::kClipEndEvent, skeletal->GetLayer(0).clip));
    // A finished clip rests on its last millisecond, 2000 - 1, and does not wrap to the start.
    EXPECT_EQ(skeletal->GetLayer(0).time, 1999);

    // A looping clip wraps round and tells nobody.
    const auto looping = MakeObject(Place(), Model("animated_box.bdae"), Clips("drive", true));
    auto* loops = looping->GetComponent<SkeletalAnimationComponent>();
    Listener quiet(*looping);
    loops->AddClipEndListener(quiet);
    // The same 3200 ms pass the end of the looping clip once, so its time must have come back
    // below the length of 2000.
    for (int frame = 0; frame < 200; ++frame)
        loops->Update(16);
    EXPECT_TRUE(quiet.events.empty());
    EXPECT_LT(loops->GetLayer(0).time, 2000);
}

TEST_F(SceneComponents, StaysIdleWithoutAModelALibraryOrTheClip)
{
    host::LogCapture log;
    // No model: nothing to animate.
    EXPECT_EQ(MakeObject(Place(), Clips("drive", false))->GetComponent<SkeletalAnimationComponent>()->GetLayerCount(),
              0);
    // A library that cannot be loaded.
    CComponentSkeletalAnimation missing = Clips("drive", false);
    // The model itself loads here; the clip library alone is missing, and that is enough to leave
    // the component without layers.
    missing.m_string1 = "nothere.bdae";
    const auto noLibrary = MakeObject(Place(), Model("animated_box.bdae"), missing);
    EXPECT_EQ(noLibrary->GetComponent<SkeletalAnimationComponent>()->GetLayerCount(), 0);
    // Updating a component that has no layers must simply return.
    noLibrary->Update(100);
    // A clip that the library does not have starts nothing; an empty name starts the first.
    const auto unknown = MakeObject(Place(), Model("animated_box.bdae"), Clips("fly", false));
    // The library did load, so layer 0 exists and can be asked for; its clip is -1, which stands
    // for none.
    EXPECT_EQ(unknown->GetComponent<SkeletalAnimationComponent>()->GetLayer(0).clip, -1);
    const auto first = MakeObject(Place(), Model("animated_box.bdae"), Clips("", false));
    EXPECT_EQ(first->GetComponent<SkeletalAnimationComponent>()->GetLayer(0).clip, 0);
    EXPECT_GT(first->GetComponent<SkeletalAnimationComponent>()->GetLayer(0).length, 0);
}

}  // namespace
