/*
 * Loads every bundled car from the fixture archive and judges the models by pictures of them. Load
 * builds a scene from a file in a chosen paint, and Photograph draws just the named parts of it
 * from a given eye point. The tests then count the pixels that differ between two pictures, so
 * they notice missing, misplaced or unpainted parts without stored reference images. Each test
 * ends by checking that nothing was logged at warning level or above.
 */
#include "Data/CCustomColladaFactory.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Physics/CarData.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/scene/CSceneManager.h"

#include <cstdlib>
#include <sstream>

using namespace ombrel;

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 450;
const video::SColor kBackdrop(150, 154, 160);
// Both eye points lie between 8 and 9 units from the camera's target, well inside the near and far
// distances of 1 and 50. They are on opposite sides along z.
const core::vector3df kFromFront(5.4f, 1.7f, 6.6f);
const core::vector3df kFromRear(-4.6f, 2.2f, -7.2f);

using Parts = std::vector<std::string>;

/// A near level of detail: its body, its windows, which are a part of their own there, and its wheels.
Parts NearLevel(Parts parts, const std::string& suffix)
{
    parts.push_back("windows_" + suffix);
    for (const char* part : {"Rim_", "Wheel_"})
        for (const char* corner : {"FL_", "FR_", "BL_", "BR_"})
            parts.push_back(part + (corner + suffix));
    return parts;
}

class BundledCars : public testing::Test
{
protected:
    BundledCars()
    {
        // The archive must be known to the device's file system before a test calls Load, because
        // models are opened by bare file name.
        Files().addUnzipArchive(test::Fixture());
        std::istringstream list(test::ReadFile(test::Fixture("cars.txt")));
        // Model names are split at white space, so a name in cars.txt cannot contain blanks.
        m_models.assign(std::istream_iterator<std::string>(list), {});
        m_camera->setFOV(0.36f);
        m_camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
        m_camera->setNearValue(1.0f);
        m_camera->setFarValue(50.0f);
        m_camera->setTarget({0.0f, 0.55f, 0.0f});
    }

    io::IFileSystem& Files() const { return *m_device.Device().getFileSystem(); }

    scene::SceneNodePtr Load(const std::string& file, int paint = 0)
    {
        // The paint holds only while this object lives, so it needs a name and must outlast the
        // construction of the scene on the next line.
        const auto color = m_factory.carColor.scope(paint);
        return collada::CColladaDatabase::constructSceneFromFile(m_device.Driver(), file, &m_factory);
    }

    /// Draws those parts alone. With SPEEDHALL_PICTURES set, the picture is also saved in that folder.
    video::ImagePtr Photograph(const scene::SceneNodePtr& car, const Parts& parts, const core::vector3df& eye,
                               const std::string& name)
    {
        scene::CSceneManager& scene = *m_device.Device().getSceneManager();
        // Parts from the previous picture would otherwise stay in view and spoil the comparison.
        scene.clear();
        for (const std::string& part : parts)
        {
            const scene::SceneNodePtr node = car->findChildByName(part);
            // A missing part is recorded and the rest is still drawn. ASSERT_TRUE cannot be used
            // here, since it returns without a value and this function returns a picture.
            EXPECT_TRUE(node) << name << " lacks " << part;
            if (node)
                scene.getRootSceneNode()->addChild(node);
        }
        scene.getRootSceneNode()->addChild(m_camera);
        scene.setCurrentCamera(m_camera.get());
        m_camera->setPosition(eye);

        m_device.Device().run();
        scene.animate(16.0f);
        m_device.BeginFrame(kBackdrop);
        scene.drawAll();
        const video::ImagePtr picture = m_device.Screenshot();
        m_device.Driver().endScene();
        if (const char* folder = std::getenv("SPEEDHALL_PICTURES"))
            test::SavePng(*picture, std::filesystem::path(folder) / (name + ".png"));
        return picture;
    }

    void TearDown() override
    {
        m_device.Device().getSceneManager()->clear();
        for (const host::LogLine& line : m_log.Lines())
            EXPECT_LT(line.level, host::LogLevel::Warning) << line.text;
    }

    // Members are destroyed in reverse order, so the camera goes before the device, and the device
    // before the factory. The log capture starts once the device exists and covers the loading
    // done in the tests.
    CCustomColladaFactory m_factory;
    test::TestDevice m_device{kWidth, kHeight};
    host::LogCapture m_log;
    boost::intrusive_ptr<scene::CCameraSceneNode> m_camera = makeCounted<scene::CCameraSceneNode>();
    std::vector<std::string> m_models;
};

TEST_F(BundledCars, LookAlikeAtEveryLevelOfDetail)
{
    // With an empty list the loops below would pass without checking a single car.
    ASSERT_GE(m_models.size(), 8u);
    // Part names must match the spelling in the models, which varies between fullres and MidRes.
    // The two coarsest levels are a single part, without separate windows or wheels.
    const std::pair<const char*, Parts> levels[] = {{"_full", NearLevel({"FullRes"}, "fullres")},
                                                    {"_mid", NearLevel({"MidRes"}, "MidRes")},
                                                    {"_low", {"LowRes"}},
                                                    {"_box", {"BoxRes"}}};
    for (const std::string& model : m_models)
    {
        SCOPED_TRACE(model);
        const auto hires = Load(model + "_hires.bdae");
        const auto fullres = Load(model + "_fullres.bdae");
        ASSERT_TRUE(hires && fullres);
        const auto finest = Photograph(hires, NearLevel({"HiRes"}, "hires"), kFromFront, model + "_front");
        // An empty list of parts gives the bare backdrop, so the difference is the area the car
        // covers. It must exceed 800 * 450 / 8 = 45000 pixels.
        const int area = test::CountDifferentPixels(*finest, *Photograph(hires, {}, kFromFront, "backdrop"));
        EXPECT_GT(area, kWidth * kHeight / 8);
        for (const auto& [suffix, parts] : levels)
            EXPECT_LT(test::CountDifferentPixels(*finest, *Photograph(fullres, parts, kFromFront, model + suffix), 80),
                      area / 4)
                << suffix;
    }
}

TEST_F(BundledCars, WearDifferentPaintsSideBySide)
{
    for (const std::string& model : m_models)
    {
        const auto one = Load(model + "_hires.bdae", 0);
        // Both cars come from the same file and exist together, so a paint shared between them
        // would make the two pictures alike. More than 18000 pixels must differ.
        const auto other = Load(model + "_hires.bdae", 1);
        ASSERT_TRUE(one && other);
        const Parts parts = NearLevel({"HiRes"}, "hires");
        const auto first = Photograph(one, parts, kFromRear, model + "_rear");
        const auto second = Photograph(other, parts, kFromRear, model + "_repainted");
        EXPECT_GT(test::CountDifferentPixels(*first, *second), kWidth * kHeight / 20) << model;
    }
}

TEST_F(BundledCars, HaveLampsASeatAndDrivingData)
{
    for (const std::string& model : m_models)
    {
        SCOPED_TRACE(model);
        const auto base = Load(model + ".bdae");
        ASSERT_TRUE(base);
        EXPECT_TRUE(base->findChildByName("dummy_driver_seat"));
        const auto dark = Photograph(base, {}, kFromRear, "backdrop");
        // Only the two glow parts are drawn, so any difference from the backdrop comes from the
        // lamps and not from the body.
        const auto braking = Photograph(base, {"GlowBacklightL", "GlowBacklightR"}, kFromRear, model + "_brakes");
        EXPECT_GT(test::CountDifferentPixels(*dark, *braking), 200);

        const auto file = Files().openFile(model + ".car");
        ASSERT_TRUE(file);
        EXPECT_TRUE(CarData::Read(*file));
    }
}

}  // namespace
