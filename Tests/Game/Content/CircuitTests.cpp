// Set SPEEDHALL_PICTURES to a folder to keep the views of each circuit.

#include "Data/CCustomColladaFactory.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"
#include "ombrel/scene/batch/SBatchMeshCompiler.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"

#include <sstream>

using namespace ombrel;

namespace
{

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kViewsPerLap = 12;
constexpr int kGridSlots = 80;
constexpr float kEyeHeight = 1.9f;
// Pixels of exactly this colour count as not drawn, so the scenery must not produce it.
const video::SColor kBackground(255, 0, 255);

/// The share of the picture on which nothing was drawn.
float UncoveredShare(const video::CImage& picture)
{
    // Looks at one pixel in each block of 4 by 4 and lets it stand for all 16. That makes 284 *
    // 160 = 45440 samples, and an empty picture gives a share of exactly 1.
    constexpr int kStep = 4;
    int count = 0;
    for (int y = 0; y < kHeight; y += kStep)
        for (int x = 0; x < kWidth; x += kStep)
            count += picture.getPixel(x, y) == kBackground;
    return static_cast<float>(count * kStep * kStep) / (kWidth * kHeight);
}

class Circuit : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        // Builds the circuit's files from its recipe into the temporary folder, then prints three
        // haze and two fog numbers. These must be the only output, since the stream below reads
        // the first five values it finds.
        const auto run = test::RunPython(R"(
import sys
from pathlib import Path
from Tools import build
from Tools.recipes import tracks
folder, key = Path(sys.argv[1]), sys.argv[2]
for path, contents in tracks.make(tracks.FOLDER / f"{key}.toml").items():
    build.write(folder / Path(path).name, contents)
look = tracks.load(tracks.FOLDER / f"{key}.toml").look
print(*look.haze, *look.fog))",
                                         {m_folder.Path().string(), GetParam()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::istringstream(run.output) >> m_haze.X >> m_haze.Y >> m_haze.Z >> m_fogRange.X >> m_fogRange.Y;
        // Added once the script has filled the folder, and before any test opens a file from it.
        Files().addUnzipArchive(m_folder.Path());
    }

    // The navigation lines live in a singleton, so those of one circuit would otherwise still be
    // there for the next.
    void TearDown() override { NavLineManager::GetInstance().Clear(); }

    io::IFileSystem& Files() const { return *m_device.Device().getFileSystem(); }
    scene::CSceneManager& Scene() const { return *m_device.Device().getSceneManager(); }

    boost::intrusive_ptr<collada::CRootSceneNode> Build(const char* suffix)
    {
        return collada::CColladaDatabase::constructSceneFromFile(m_device.Driver(), GetParam() + suffix, &m_factory);
    }

    /// Replaces the scenery with batches, as a race does.
    void ShowBatched(const scene::SceneNodePtr& scenery)
    {
        const auto mesh = makeCounted<scene::CBatchMesh>();
        scene::SBatchMeshCompiler compiler(m_device.Driver(), Scene(), *mesh, 6553600, 788480);
        // The scenery is in the scene only while it is compiled into the mesh. If it stayed, it
        // would be drawn a second time beside the batches.
        Scene().getRootSceneNode()->addChild(scenery);
        Scene().drawSubtreeIntoTarget(scenery, compiler);
        scenery->remove();
        const auto node = makeCounted<scene::CSegmentedMeshSceneNode<>>(
            -1, m_device.Driver(), mesh, video::E_BUFFER_USAGE::Dynamic, 0x8000, true, true);
        Scene().getRootSceneNode()->addChild(node);
        node->initBatches();
    }

    void SetFog()
    {
        auto& globals = *m_device.Driver().getGlobalParameterManager();
        // A failed expectation here means that the driver did not accept the parameter, and the
        // pictures would then lack the intended fog.
        EXPECT_TRUE(globals.setParameter("fogcolor", m_haze));
        EXPECT_TRUE(globals.setParameter("fogstartend", m_fogRange));
        EXPECT_TRUE(globals.setParameter("fogFactor", 1.0f));
    }

    video::ImagePtr Photograph(const core::vector3df& eye, const core::vector3df& target, const std::string& name)
    {
        const auto camera = makeCounted<scene::CCameraSceneNode>(-1, eye, target);
        camera->setNearValue(0.2f);
        camera->setFarValue(3000.0f);
        camera->setFOV(0.9f);
        camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
        // Cameras from earlier pictures stay in the scene, as does the scenery. Making this one
        // current is what selects the view.
        Scene().getRootSceneNode()->addChild(camera);
        Scene().setCurrentCamera(camera);

        m_device.Device().run();
        Scene().animate(16.0f);
        m_device.BeginFrame(kBackground);
        Scene().drawAll();
        const video::ImagePtr picture = m_device.Screenshot();
        m_device.Driver().endScene();
        if (const char* folder = std::getenv("SPEEDHALL_PICTURES"))
            test::SavePng(*picture, std::filesystem::path(folder) / (GetParam() + "-" + name + ".png"));
        return picture;
    }

    // Declared first and so destroyed last: the folder outlives the device, whose file system
    // reads from it.
    test::TempDir m_folder;
    test::TestDevice m_device{kWidth, kHeight};
    CCustomColladaFactory m_factory;
    core::vector4df m_haze;
    core::vector2df m_fogRange;
};

TEST_P(Circuit, LoadsQuietlyAndFillsTheViewAllRoundTheLap)
{
    // Capturing starts here, so the check at the end covers the loading and drawing below but not
    // the set-up.
    host::LogCapture log;
    TrackCollision collision;
    NavLineManager& lines = NavLineManager::GetInstance();
    ASSERT_TRUE(lines.LoadTrack(Files(), GetParam() + "Nav.NVL", false));
    ASSERT_TRUE(collision.Load(Files(), GetParam() + ".cln") && collision.BuildSelectors());
    // Each call does a part of the work and returns false while some is left. Lengths and points
    // are read only after the last step.
    while (!lines.BuildLinesStep())
        continue;
    EXPECT_GT(lines.GetLength(0), 1500.0f);
    EXPECT_LT(lines.GetLength(0), 3000.0f);

    const auto model = Build(".bdae"), sky = Build("_skybox.bdae"), extra = Build("Extra.bdae");
    ASSERT_TRUE(model && sky && extra);
    for (int slot = 1; slot <= kGridSlots; ++slot)
    {
        const auto dummy =
            extra->findChildByName(((slot < 10 ? "CarDummy_0" : "CarDummy_") + std::to_string(slot)).c_str());
        ASSERT_TRUE(dummy) << slot;
        core::vector3df position = dummy->getPosition();
        // Each starting place must have floor under it in the collision data, which comes from a
        // different file than the dummies.
        EXPECT_TRUE(collision.GetFloorHeight(position, 0.2f, 0.2f)) << slot;
    }

    // Hidden before the batches are made, because afterwards the batches stand in for these nodes.
    for (const char* unseen : {"land_low_node", "reversesign_node"})
        model->findChildByName(unseen)->setVisible(false);
    ShowBatched(model);
    Scene().getRootSceneNode()->addChild(sky);
    SetFog();

    const core::vector3df lift(0, kEyeHeight, 0);
    const core::vector3df grid = extra->findChildByName("CarDummy_72")->getPosition();
    // This picture and the next are drawn without being measured. They serve the saved views and
    // still count for the log check.
    Photograph(grid + lift, lines.GetPoint(0, 0) + lift, "grid");
    Photograph(grid + core::vector3df(-60, 70, -120), lines.GetPoint(0, 0), "air");
    for (int view = 0; view < kViewsPerLap; ++view)
    {
        // Takes the middle of each of 12 equal stretches of the line. With 240 points the views
        // stand at 10, 30 and so on up to 230, so the index stays below the point count.
        const int point = (2 * view + 1) * lines.GetPointCount(0) / (2 * kViewsPerLap);
        const core::vector3df eye = lines.GetPoint(0, point);
        const core::vector3df ahead = lines.GetPointAhead(0, point, eye, 25.0f, 0.0f);
        // Looks slightly downwards, from 1.9 above the line to 1.14 above a point 25 ahead. Of the
        // 45440 samples at most 22 may be background, as 23 already exceed the limit.
        EXPECT_LT(UncoveredShare(*Photograph(eye + lift, ahead + lift * 0.6f, std::to_string(view))), 0.0005f) << view;
    }

    for (const host::LogLine& line : log.Lines())
        EXPECT_LT(line.level, host::LogLevel::Warning) << line.text;
}

// The circuit's key also becomes the name of the test, for which the framework allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bundled, Circuit, testing::Values("alderpark", "lumenquay", "ravenfell"),
                         [](const auto& info) { return info.param; });

}  // namespace
