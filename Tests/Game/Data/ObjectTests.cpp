/*
 * Loads object types and scene layers from fixture files and checks which objects come to life, in
 * what order their components are called, and what damaged files leave behind. A script component
 * registered here writes each call into a global string, which the tests compare. Two further
 * tests build their objects by hand, one for sending events to listeners and one for matching
 * triggers with sound splines.
 */
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentEventList.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObjectLayer.h"
#include "Data/Objects/GameObjectManager.h"
#include "Data/Objects/ITriggerVolume.h"
#include "Data/SfxSplineManager.h"
#include "Game/Support/MemoryFileSystem.h"
#include "host/Log.h"

#include <gtest/gtest.h>

using ombrel::core::vector3df;

namespace
{

// Each call adds a piece such as "init:a ", so the text shows the order across objects. It is
// global and outlives a test, which is why SetUp clears it.
std::string g_calls;

struct RecordingScript : RuntimeComponent<CComponentScript>
{
    using RuntimeComponent::RuntimeComponent;
    void Init() override { Note("init"); }
    void PostInit() override { Note("post"); }
    void Update(int) override { Note("update"); }
    bool NeedsRegistration() const override { return true; }
    // The parentheses make the right side a std::string first; call + ":" would add two pointers
    // and not compile.
    void Note(const char* call) const { g_calls += call + (":" + GetData().m_scriptName) + " "; }
};

class Objects : public testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        RegisterRuntimeComponent<RecordingScript>();
        fileSystem.AddFixtures("objects");
        ASSERT_TRUE(manager.Load(fileSystem));
    }

    host::LogCapture log;
    test::MemoryFileSystem fileSystem;
    // The manager is a singleton that outlives the test, so each SetUp loads the object types into
    // it again.
    GameObjectManager& manager = GameObjectManager::GetInstance();
};

TEST_F(Objects, ArePlacedTenAtATime)
{
    GameObjectLayer layer("many.lvc");
    ASSERT_TRUE(layer.Load(fileSystem, nullptr));
    // The file holds 25 objects. The third call places the last five and already returns false,
    // and a fourth call adds nothing.
    for (const size_t placed : {10u, 20u, 25u, 25u})
    {
        EXPECT_EQ(layer.CreateObjects(), placed < 25);
        EXPECT_EQ(layer.GetObjectsOfType(kSpeedZoneObjectType).size(), placed);
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Objects, OnlyPlaceableOnesLiveAndAnUnknownTypeEndsTheFile)
{
    GameObjectLayer layer("mixed.lvc");
    ASSERT_TRUE(layer.Load(fileSystem, nullptr));
    EXPECT_FALSE(layer.CreateObjects());
    layer.FinishLoading();
    layer.Update(33);
    // Init runs in the order a, b and PostInit in the reverse order, while only a is updated.
    EXPECT_EQ(g_calls, "init:a init:b post:b post:a update:a ");
    EXPECT_EQ(layer.FindObject(1), nullptr);
    EXPECT_EQ(layer.FindObject(5), nullptr);
    EXPECT_TRUE(log.Contains("unknown type"));

    const GameObject* zone = layer.FindObject(4);
    ASSERT_NE(zone, nullptr);
    vector3df position, size, rotation;
    zone->GetComponent<BuiltinBoxComponent>()->GetBox(position, size, rotation);
    EXPECT_EQ(position, vector3df(1, 2, 3));
    EXPECT_EQ(size, vector3df(1, 2, 12));
    const auto* info = zone->GetComponent<SpeedZoneInfoComponent>();
    EXPECT_EQ(info->GetValue2(), 30.0f);
    // Starts with two elements, so an empty list afterwards shows that the call replaced it.
    std::vector<CContainerCarFilters> filters(2);
    EXPECT_TRUE(info->GetCarFilters(filters));
    EXPECT_TRUE(filters.empty());

    // Without data every value is 0 and the lists are left alone.
    GameObject owner(kSpeedZoneObjectType);
    const SpeedZoneInfoComponent bare(owner);
    filters.resize(2);
    EXPECT_FALSE(bare.GetCarFilters(filters));
    EXPECT_EQ(filters.size(), 2u);
    EXPECT_EQ(bare.GetValue2(), 0.0f);
    // With null as the second argument the script has the name "default" and not one from a scene
    // file.
    EXPECT_EQ(manager.CreateObject(1, nullptr)->GetComponent<RecordingScript>()->GetData().m_scriptName, "default");
}

TEST_F(Objects, DamagedFilesAddNothingHalfRead)
{
    std::string& scene = fileSystem.files["mixed.lvc"];
    // Ends the file just before the first script name, stored with four bytes per character. The
    // length 4 is given because the literal would otherwise stop at its first zero byte. Object 4
    // was read completely and stays, while object 3 is dropped.
    scene.resize(scene.find(std::string("a\0\0\0", 4)));
    GameObjectLayer layer("mixed.lvc");
    ASSERT_TRUE(layer.Load(fileSystem, nullptr));
    EXPECT_FALSE(layer.CreateObjects());
    EXPECT_NE(layer.FindObject(4), nullptr);
    EXPECT_EQ(layer.FindObject(3), nullptr);

    std::string& types = fileSystem.files["gol.bin"];
    types[types.find("\x55\x8F\x25\x61")] = 0;  // The hash of the last type's component.
    // SetUp has already loaded intact types, so they are cleared to let the later null show what
    // the failed load leaves behind.
    manager.Clear();
    EXPECT_FALSE(manager.Load(fileSystem));
    EXPECT_TRUE(log.Contains("unknown component"));
    EXPECT_EQ(manager.CreateObject(1, nullptr), nullptr);
}

TEST(ComponentEvents, AListenerMayLeaveWhileTheEventIsSent)
{
    struct OneShot : IComponent
    {
        // Joins the list on construction and leaves it from inside OnEvent, so the list changes
        // while Send goes through it.
        OneShot(GameObject& owner, ComponentEventList& events) : IComponent(owner, 0), list(events) { list.Add(*this); }
        void OnEvent(int eventId, const void*) override
        {
            heard += eventId;
            list.Remove(*this);
        }
        ComponentEventList& list;
        int heard = 0;
    };
    GameObject owner(0);
    ComponentEventList events;
    OneShot first(owner, events), second(owner, events), disabled(owner, events);
    disabled.SetEnabled(false);
    events.Send(2, nullptr);
    events.Send(5, nullptr);
    // The second listener still hears event 2 although the first has just left. A listener that
    // stayed would have heard 2 + 5 = 7.
    EXPECT_EQ(std::tuple(first.heard, second.heard, disabled.heard), std::tuple(2, 2, 0));
}

TEST_F(Objects, ATriggerGetsTheFirstSplineWithTwoPointsInsideIt)
{
    struct Slab : RuntimeComponent<CComponentBuiltinCollisionBox>, ITriggerVolume
    {
        Slab(GameObject& owner, float from, float to) : RuntimeComponent(owner), minX(from), maxX(to) {}
        // Only x counts, and both limits are exclusive, so the y and z of the spline points do not
        // matter.
        bool Contains(const vector3df& point) const override { return point.X > minX && point.X < maxX; }
        float minX, maxX;
    };
    SfxSplineManager splines;
    const auto file = fileSystem.openFile("Sfx.SSPL");
    file->seek(7);
    splines.Load(*file);

    // The first spline has points at x = 0, 3, ... 21, and the second at 19, 22, 25 and 28.
    for (const auto& [id, from, to] : {std::tuple{1, 8.0f, 23.0f}, {2, 20.0f, 26.0f}, {3, 2.0f, 4.0f}})
    {
        // Trigger 1 covers 9 to 21 of the first spline and takes it, although the second also has
        // points inside. Trigger 2 covers only 21 of the first but 22 and 25 of the second.
        // Trigger 3 covers the single point 3 and gets no spline.
        GameObject trigger(kSoundTriggerObjectType);
        trigger.SetInstanceId(id);
        trigger.AddComponent(std::make_unique<Slab>(trigger, from, to));
        splines.RegisterTriggerBox(&trigger);
    }
    // Only points inside the trigger count, so the origin leads to 9 and not to 0. In the next
    // check 13.5 lies midway between 12 and 15, and the earlier point wins.
    EXPECT_EQ(splines.GetClosestPoint(1, {0, 0, 0}), vector3df(9, 1, 5));
    EXPECT_EQ(splines.GetClosestPoint(1, {13.5f, 0, 0}), vector3df(12, 1, 5));
    EXPECT_EQ(splines.GetClosestPoint(2, {99, 0, 0}), vector3df(25, 1, -5));
    EXPECT_FALSE(splines.HasSpline(3));
    // Without a new seek this load goes on from where the first one stopped, and the splines
    // matched before are gone.
    splines.Load(*file);
    EXPECT_FALSE(splines.HasSpline(1));
}

}  // namespace
