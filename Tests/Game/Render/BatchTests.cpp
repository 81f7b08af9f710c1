/*
 * Compiles a field of coloured cubes into batch nodes and checks that they draw the same picture
 * with fewer calls, register again for each view and swap materials for the reflection view. The
 * fixture's scenery is drawn into a batch compiler, then hidden, and the resulting node goes under
 * a separate group from which the culler is built. Both tests switch the view through the shared
 * render services, which the nodes consult when they register.
 */
#include "Render/Batch/CustomBatchSceneNode.h"
#include "Render/Batch/MaterialOverrideBatchSceneNode.h"
#include "Render/Culling/CPlanarGridCuller.h"
#include "Render/Nodes/RenderGroupNode.h"
#include "RenderTest.h"
#include "ombrel/Timer.h"
#include "ombrel/scene/batch/SBatchMeshCompiler.h"
#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

constexpr uint32_t kColoured = video::attributeMask(video::EVA_POSITION, video::EVA_COLOR0);
constexpr int32_t kSolidList = 11;
constexpr int32_t kSingleList = 12;

struct Frame
{
    video::ImagePtr image;
    uint32_t draws = 0;
};

class Batching : public testing::Test
{
protected:
    Batching()
    {
        m_camera->setPosition({0, 30, -40});
        m_camera->setTarget({0, 0, 10});
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        m_scene.getRootSceneNode()->addChild(m_scenery);
        m_scene.getRootSceneNode()->addChild(m_group);
        // Two material objects of one type alternate over the cubes, so the scenery cannot
        // collapse into a single material.
        const MaterialPtr materials[] = {Material(video::EMT_UNLIT_NON_TEXTURED),
                                         Material(video::EMT_UNLIT_NON_TEXTURED)};
        for (int i = 0; i < 48; ++i)
        {
            // The colour differs from cube to cube and stays within 0 to 255: the last one, i =
            // 47, gets (228, 20, 105).
            const auto mesh = createCubeMesh(kColoured, m_driver, core::vector3df(3.0f), {},
                                             video::SColor(40 + 4 * i, 255 - 5 * i, 90 + 3 * (i % 7)));
            mesh->setMaterial(0, materials[i % 2], nullptr);
            // Eight columns and six rows, 8 units apart: i = 47 lands at x = 28, z = 40.
            const auto cube =
                makeCounted<CMeshSceneNode>(mesh, i, core::vector3df(i % 8 * 8.0f - 28.0f, 0, i / 8 * 8.0f));
            cube->setAutomaticCulling(ECT_FRUSTUM_BOX);
            m_scenery->addChild(cube);
        }
        m_scene.animate(0.0f);
    }

    MaterialPtr Material(video::E_MATERIAL_TYPE type)
    {
        return m_driver.getMaterialRendererManager()->createBuiltInMaterial(type);
    }

    /// The scenery compiled into one batch node under the group.
    template <class Node>
    boost::intrusive_ptr<Node> Compile()
    {
        const auto mesh = makeCounted<CBatchMesh>();
        {
            // The inner scope ends the compiler's life before the mesh is handed to a node.
            SBatchMeshCompiler compiler(m_driver, m_scene, *mesh, 1 << 20, 1 << 18);
            // Splits the batches every 16 units along x and z; FLT_MAX leaves the height
            // undivided.
            compiler.getBatchDriver().setGridSegmentation({16.0f, FLT_MAX, 16.0f});
            m_scene.drawSubtreeIntoTarget(m_scenery, compiler);
        }
        // Hiding waits until the compiler has drawn the scenery. From here on the batch node
        // stands in for the cubes.
        m_scenery->setVisible(false);
        const auto node = makeCounted<Node>(-1, m_driver, mesh, GetBatchIndexUsage(), kBatchIndexBytes, false, true,
                                            kSolidList, kSingleList);
        m_group->addChild(node);
        node->prepareBatchRecords();
        return node;
    }

    // Draws one frame and counts its draw calls as the difference of the driver's counter. With a
    // cull function the frame is opened and the camera set up by hand, so that the function can
    // fill the lists before drawAll; without one drawAll does the whole job. The tick comes first
    // because the culler registers a node once per view and tick.
    Frame Draw(const std::function<void()>& cull)
    {
        timer::tick();
        m_device.BeginFrame();
        const uint32_t before = m_driver.getFrameCounters().drawCalls();
        if (cull)
        {
            m_scene.beginFrame(m_driver);
            m_scene.setupCamera();
            cull();
            m_scene.drawAll(nullptr, true);
        }
        else
            m_scene.drawAll();
        // Braces evaluate from left to right, so the picture is taken before the counter is read,
        // and both before the frame ends.
        Frame frame{m_device.Screenshot(), m_driver.getFrameCounters().drawCalls() - before};
        m_driver.endScene();
        return frame;
    }

    // The order of these members matters: the driver reference, the scene and the services are all
    // built from the device above them, and are destroyed before it.
    test::TestDevice m_device{128, 96};
    video::IVideoDriver& m_driver = m_device.Driver();
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<CCameraSceneNode> m_camera = makeCounted<CCameraSceneNode>();
    SceneNodePtr m_scenery = makeCounted<RenderGroupNode>();
    SceneNodePtr m_group = makeCounted<RenderGroupNode>();
};

TEST_F(Batching, BatchesDrawTheSamePictureWithFewerCalls)
{
    const Frame plain = Draw(nullptr);
    // Guards the comparison: if hardly any cube were in view, fewer calls would prove nothing.
    ASSERT_GT(plain.draws, 20u);

    const auto node = Compile<CustomBatchSceneNode<SBatchSceneNodeTraits>>();
    // The box encloses the cubes, whose centres run from -28 to 28 in x and from 0 to 40 in z.
    CPlanarGridCuller grid({{-40, -10, -10}, {40, 10, 60}}, 10, 10, 1);
    grid.build(m_group);
    const auto cull = [&] { grid.start(m_scene, nullptr); };
    const Frame batched = Draw(cull);

    EXPECT_GE(batched.draws, 1u);
    EXPECT_LE(batched.draws, node->getMesh()->getMeshBufferCount()) << "one draw for each batch";
    // Up to 4 of the 12288 pixels may differ, which leaves room for rounding at the cubes' edges.
    EXPECT_LE(test::CountDifferentPixels(*batched.image, *plain.image), 4);

    // The same tick drawn again from another view registers the batches again.
    timer::tick();
    m_device.BeginFrame();
    m_scene.beginFrame(m_driver);
    m_scene.setupCamera();
    m_services.view = RenderView::Paraboloid;
    grid.start(m_scene, nullptr);
    const size_t batches = node->getMesh()->getMeshBufferCount();
    EXPECT_EQ(m_scene.CountEntries(kSolidList), batches);
    // Emptied between the two views so that the second count starts at zero instead of adding to
    // the first.
    m_scene.ClearGameLists();
    m_services.view = RenderView::Main;
    grid.start(m_scene, nullptr);
    EXPECT_EQ(m_scene.CountEntries(kSolidList), batches);
    m_scene.ClearGameLists();
    m_driver.endScene();
}

TEST_F(Batching, ReflectionViewDrawsWithTheOverrideMaterials)
{
    using Node = MaterialOverrideBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>;
    const auto mesh = makeCounted<CBatchMesh>();
    {
        SBatchMeshCompiler compiler(m_driver, m_scene, *mesh, 1 << 20, 1 << 18);
        m_scene.drawSubtreeIntoTarget(m_scenery, compiler);
    }
    const auto node = makeCounted<Node>(-1, m_driver, mesh, GetBatchIndexUsage(), kBatchIndexBytes, false, true,
                                        kSolidList, CustomBatchSceneNode<SBatchSceneNodeTraits>::kNoPass);
    m_group->addChild(node);
    // Set before prepareBatchRecords, which builds one override material for each mesh buffer.
    node->getTraits().overrideRenderer = Material(video::EMT_UNLIT_TEXTURED)->getRenderer();
    node->prepareBatchRecords();
    ASSERT_EQ(node->getTraits().overrideMaterials.size(), mesh->getMeshBufferCount());

    m_services.view = RenderView::Paraboloid;
    // Registering is the step that selects the materials: after the Paraboloid view the traits
    // return the override, after the Main view the mesh's own material.
    node->onRegisterSceneNodeInternal(0);
    EXPECT_EQ(node->getTraits().getBatchMaterial(0).material, node->getTraits().overrideMaterials[0]);
    m_services.view = RenderView::Main;
    node->onRegisterSceneNodeInternal(0);
    EXPECT_EQ(node->getTraits().getBatchMaterial(0).material, mesh->getMaterial(0));
    m_scene.ClearGameLists();
}

}  // namespace
