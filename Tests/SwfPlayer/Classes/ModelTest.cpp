/*
 * Draws movies that contain 3D models with a real video driver and checks single pixels of the
 * picture, node positions and script results. The fixture sets up the device, the player and the
 * movie in that order and takes them down in reverse. The engine's clock is stopped and moved by
 * hand, so an animation stands at the same point in each run. Tests change models through their
 * script methods, advance with play, and then look at the picture or at the scene.
 */
#include "Ombrel/Support/TestDevice.h"
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "ombrel/CTimer.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/FlashFX.h"
#include "swfplayer/model3d/Model3D.h"

namespace swfplayer
{
namespace
{

using ombrel::video::SColor;

const SColor kBackdrop(0x20, 0x30, 0x40);
const SColor kFront(255, 255, 0);
const SColor kRightSide(255, 0, 0);
const SColor kBar(255, 255, 255);

/// The whole player on a real driver, with the engine's clock stopped.
class Models : public testing::Test
{
protected:
    Models()
    {
        // Mounted before the movie loads, because models are named by bare file names such as
        // "cube.bdae".
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        initialize({.videoDriver = &device.Driver(), .hostInterface = &host});
        ombrel::timer::stop();
        // A stopped clock that starts from zero makes animation times repeatable.
        ombrel::timer::setTime(0);
        load("Showroom.swf");
    }

    ~Models() override
    {
        // Has to come before shutdown; as a member the surface would otherwise outlive the
        // player's set-up.
        surface.unload();
        shutdown();
        ombrel::timer::start();
        // Checked after each test: whatever the host was told would show up here as a failure.
        EXPECT_EQ(host.text, "");
    }

    void load(const char* movie)
    {
        surface.unload();
        surface.load(test::Fixture(movie).c_str());
        // Runs the first frame, so that the movie's scripts have set up their objects before a
        // test asks for them.
        surface.update(1, false);
    }

    SpriteInstance& root() { return *surface.getRoot()->getRootMovie(); }
    ASValue field(const char* name) { return CharacterHandle(&root()).getMemberByString(name); }

    ASValue call(const char* model, const char* method, const std::vector<ASValue>& arguments = {})
    {
        // The object serves both as the place to find the method and as its `this`.
        ASObject* object = field(model).toObject();
        return callFunction(root().getPlayer(), object->readMember(method), object, arguments, method);
    }

    /// In frames of 50 ms.
    void play(int milliseconds)
    {
        constexpr int kFrameMs = 50;
        // Part of a frame counts as a whole one: 60 ms would play two frames.
        for (; milliseconds > 0; milliseconds -= kFrameMs)
        {
            // The stopped clock and the surface have to move by the same amount, or models and
            // movie would drift apart.
            ombrel::timer::setTime(ombrel::timer::getVirtualTime() + kFrameMs);
            surface.update(kFrameMs, false);
        }
    }

    struct Probe
    {
        int x = 0;
        int y = 0;
        SColor color;
    };

    void expectPicture(std::initializer_list<Probe> probes)
    {
        device.BeginFrame();
        surface.render();
        // The picture is read before the scene ends, and is kept so that a test can save it.
        picture = device.Screenshot();
        device.Driver().endScene();
        for (const auto& [x, y, color] : probes)
            EXPECT_TRUE(test::ColorsMatch(picture->getPixel(x, y), color)) << x << ", " << y;
    }

    // Declared first and so destroyed last, after the surface and the picture that depend on it.
    test::TestDevice device{480, 320};
    RecordingHost host;
    FlashFX surface;
    ombrel::video::ImagePtr picture;
};

// The eye is d = 480 / tan(27.5 degrees) = 922 pixels before the centre. The upright cube's front face, at z = -30, is
// magnified by d / (d - 30) and spans x = 64.3 to 126.3, y = 129.0 to 191.0; its right side ends at x = 133.5.
TEST_F(Models, DrawInPerspectiveAtTheirPlaceInTheDisplayList)
{
    // The probes lie in pairs on both sides of an edge: the left edge at 64.3 falls between 63 and
    // 65, the front's right edge at 126.3 between 125 and 127.
    expectPicture({{63, 160, kBackdrop},
                   {65, 160, kFront},
                   {125, 160, kFront},
                   {127, 160, kRightSide},
                   {132, 160, kRightSide},
                   {134, 160, kBackdrop},
                   {90, 127, kBackdrop},
                   {90, 130, kFront},
                   {90, 180, kBar},
                   {90, 189, kFront},
                   {90, 192, kBackdrop},
                   {310, 180, kBar}});
    test::SavePng(*picture, test::Fixture("Showroom.png"));

    call("upright", "setTechnique", {"Night"});
    // An unknown technique is ignored, so the picture stays at "Night", where 255 becomes 128.
    call("upright", "setTechnique", {"Unknown"});
    expectPicture({{90, 160, {128, 128, 0}}});

    // At half size between bars, the model stays on the movie.
    surface.setViewport(0, 0, 480, 160, ScaleMode::ShowAll);
    // At scale 0.5 the movie is 240 wide with bars of 120. The left edge moves to 120 + 64.3 / 2 =
    // 152.2 and the right one to 120 + 133.5 / 2 = 186.8, each between two probes.
    expectPicture({{151, 80, kBackdrop}, {153, 80, {128, 128, 0}}, {185, 80, {128, 0, 0}}, {187, 80, kBackdrop}});
}

TEST_F(Models, AttachedModelsAreDrawnInTheirParentsScene)
{
    call("satellite", "addChildNode", {field("upright")});  // would be circular
    expectPicture({{95, 98, kFront}, {90, 160, kFront}});

    call("upright", "load", {"cube.bdae"});
    // The satellite stays attached when its parent loads a model again.
    expectPicture({{95, 98, kFront}});

    call("upright", "removeChildNode", {field("satellite")});
    field("satellite").toObject()->writeMember("scale", 20);
    // Once detached it is drawn at its own place again, and at scale 20 it reaches the corner of
    // the picture.
    expectPicture({{95, 98, kBackdrop}, {2, 2, kFront}});

    call("upright", "unload");
    // Without a loaded model these calls must do nothing, even with an argument of the wrong kind.
    for (const char* method : {"addLight", "setLightPosition", "setTechnique", "setClip", "setLoop", "addChildNode"})
        call("upright", method, {1});
    play(50);
    expectPicture({{90, 160, kBackdrop}});
}

TEST_F(Models, AnimationsCrossfadeAndReportTheirEnds)
{
    callMethod(root(), "animate");
    const auto position = [&] {
        return field("upright").to<Model3D>()->getSceneRoot()->findChildByName("body")->getPosition();
    };
    play(50);
    EXPECT_EQ(position(), ombrel::core::vector3df(0, -2, 0));

    // The fraction is dropped. After 250 of 500 ms the blend is exactly half, (1, -1); with 500.9
    // it would be off by about 0.002, more than the tolerance.
    call("upright", "setTransitionTime", {500.9});
    call("upright", "setCurrentAnimation", {1});
    play(250);
    EXPECT_NEAR(position().X, 1.0f, 1e-4f);
    EXPECT_NEAR(position().Y, -1.0f, 1e-4f);
    // The old animation counts as current until the crossfade is over, which the next 300 ms
    // achieve.
    EXPECT_EQ(call("upright", "getCurrentAnimation").toInt(), 0);
    play(300);
    EXPECT_EQ(position(), ombrel::core::vector3df(2, 0, 0));
    EXPECT_EQ(call("upright", "getCurrentAnimation").toInt(), 1);

    // The second animator plays animation 0, at whose end the listener unloads the model.
    EXPECT_TRUE(call("upright", "getCurrentAnimation", {1}).isUndefined());
    // Creates the second animator; before this, asking for its animation gave undefined.
    field("upright").toObject()->writeMember("animatorCount", 2);
    play(1200);
    EXPECT_EQ(text(field("ends")), "0:1:0 1:0:0 ");
    // The listener's unload took the scene away, so `position` must not be called any more.
    EXPECT_EQ(field("upright").to<Model3D>()->getSceneRoot(), nullptr);
}

TEST_F(Models, LoaderShowsAPictureAtTheNextAdvance)
{
    load("Probe.swf");
    const ASValue url[] = {"blue.png"};
    callMethod(root(), "load", url);
    expectPicture({{30, 14, {0, 0, 0}}});
    play(50);
    // The second probe lies just beside the picture and must stay black.
    expectPicture({{30, 14, {0, 0, 255}}, {34, 14, {0, 0, 0}}});
    EXPECT_EQ(text(callMethod(root(), "takeLog")), "0 complete,1 ");
}

}  // namespace
}  // namespace swfplayer
