/*
 * Draws morphed and skinned meshes and compares them with pictures of plain meshes that hold the
 * expected pose already. A case first draws the expected file and keeps its picture, then draws
 * the deformed file stopped at 500 ms, and counts the pixels that differ. Many cases run twice,
 * with a null factory and with one that gives each mesh a lasting output, because the two keep
 * results between frames differently. Vertex positions, the switching off of skinning and figures
 * merged from parts are checked as well.
 */
#include "AnimationTest.h"

#include "ombrel/collada/skinning/CModularSkinnedMeshSceneNode.h"
#include "ombrel/collada/skinning/DeformedOutput.h"
#include "ombrel/io/CAttributes.h"

namespace
{

using namespace ombrel;
using namespace ombrel::collada;
using test::Near;

/// Gives every deformed mesh an output of its own.
class LastingOutputFactory : public CColladaFactory
{
    using CColladaFactory::isSharingProcessBuffer;
    // The two overloads cover a single skin and a figure put together from parts; both have to
    // refuse sharing.
    bool isSharingProcessBuffer(const Database&, const SController&) override { return false; }
    bool isSharingProcessBuffer(const Database&, const SModularSkinInstance&) override { return false; }
};

class Deformation : public test::AnimationTest
{
protected:
    // Lets go of the scene while m_lasting still exists, since the scene may have been built with
    // that factory and members are destroyed after this body.
    ~Deformation() override { Show(nullptr); }

    /// The picture of a plain mesh that NumPy has posed.
    video::ImagePtr Expected(const char* file)
    {
        Show(Build(file));
        DrawFrame();
        // An empty picture would match another empty one, so a point that the mesh must cover is
        // checked first.
        EXPECT_FALSE(test::ColorsMatch(ColorAt(0.6f, -1.0f), video::kBlack)) << file;
        return m_picture;
    }

    /// Draws a frame at the start, then one at 500 ms, where the animation stays.
    RootPtr DrawPosed(const char* file, CColladaFactory* factory)
    {
        const RootPtr root = Show(Build(file, factory));
        DrawFrame();
        // With speed 0, later frames stay at the time set next, so tests can draw again without
        // the pose moving on. The frame drawn before this leaves a result for another pose, which
        // the second draw has to replace.
        AnimatorOf(root).getTimelineController()->setSpeed(0.0f);
        AnimatorOf(root).getTimelineController()->setTime(500.0f);
        DrawFrame();
        return root;
    }

    // The skinned mesh hangs below the named node as its first child. Another kind of node there
    // throws std::bad_cast, which keeps this helper to the skin and figure files.
    static CSkinnedMeshSceneNode& BodyOf(const RootPtr& root)
    {
        return dynamic_cast<CSkinnedMeshSceneNode&>(*root->findChildByUID("body")->getFirstChild());
    }

    /// A few pixels on the outline may fall either way.
    bool Shows(const video::ImagePtr& expected) const { return test::CountDifferentPixels(*m_picture, *expected) < 8; }

    // Declared before the array that stores its address.
    LastingOutputFactory m_lasting;
    CColladaFactory* m_factories[2] = {nullptr, &m_lasting};
};

TEST_F(Deformation, EveryTechniqueDrawsThePoseThatNumPyComputes)
{
    const std::pair<const char*, const char*> cases[] = {{"morph.bdae", "expected-morph.bdae"},
                                                         {"skin-software.bdae", "expected-skin.bdae"},
                                                         {"skin-hardware.bdae", "expected-skin.bdae"},
                                                         {"skin-short-palette.bdae", "expected-skin.bdae"}};
    for (const auto& [file, expectedFile] : cases)
    {
        const video::ImagePtr expected = Expected(expectedFile);
        for (CColladaFactory* factory : m_factories)
        {
            const RootPtr root = DrawPosed(file, factory);
            EXPECT_TRUE(Shows(expected)) << file << (factory ? " with a lasting output" : "");
            // The morph has no skinned mesh for BodyOf to find. Of the skins, one alone runs on
            // the graphics processor; the one with the short palette has to fall back to the CPU.
            if (file[0] == 's')
            {
                EXPECT_EQ(BodyOf(root).getSkinnedMesh().isProcessedOnCPU(), file != std::string("skin-hardware.bdae"));
            }
        }
    }
}

TEST_F(Deformation, SkinnedVerticesAgreeWithNumPyAndLieInTheBox)
{
    // Six numbers a vertex, position and then normal, with the vertices of all mesh buffers in one
    // sequence.
    const std::vector<float> expected = ReadNumbers("skinned.txt");
    const RootPtr root = DrawPosed("skin-software.bdae", nullptr);
    auto& mesh = static_cast<CSkinnedMesh&>(BodyOf(root).getSkinnedMesh());
    const core::aabbox3df box = BodyOf(root).getTransformedBoundingBox();
    for (uint32_t index = 0; index < mesh.getMeshBufferCount(); ++index)
    {
        const video::CVertexStreams& streams = *mesh.getMeshBuffer(index)->getVertexStreams();
        std::vector<core::vector3df> positions(streams.getVertexCount());
        std::vector<core::vector3df> normals(streams.getVertexCount());
        // The streams hold the posed vertices once the buffer is prepared for drawing, so they are
        // read before finishBuffer ends that.
        ASSERT_EQ(mesh.prepareBuffer(E_PREPARE_STAGE::Draw, Driver(), index), IMesh::PrepareResult::Ready);
        collada::detail::readVectors(streams, video::EVA_POSITION, positions);
        collada::detail::readVectors(streams, video::EVA_NORMAL, normals);
        mesh.finishBuffer(Driver(), index);
        for (size_t vertex = 0; vertex < positions.size(); ++vertex)
        {
            // Vertex numbers start again in each buffer. Vertex 2 of a buffer whose first is 24 is
            // row 26 and starts at number 156.
            const float* row = &expected[(mesh.getSkinBuffer(index).firstVertex + vertex) * 6];
            EXPECT_TRUE(Near(positions[vertex], {row[0], row[1], row[2]}));
            EXPECT_TRUE(Near(normals[vertex], {row[3], row[4], row[5]}));
            // The closest point of a box to a point inside it is that point itself, so this checks
            // containment with the usual tolerance.
            EXPECT_TRUE(Near(box.getClosestPoint(positions[vertex]), positions[vertex]));
        }
    }
}

TEST_F(Deformation, SwitchedOffASkinRestsOrKeepsItsLastingPose)
{
    const video::ImagePtr rest = Expected("expected-rest.bdae");
    for (const char* file : {"skin-software.bdae", "skin-hardware.bdae"})
    {
        // Without an output of its own the mesh has no pose to fall back on and draws its rest
        // shape, on either processor.
        BodyOf(DrawPosed(file, nullptr)).getSkinnedMesh().setProcessing(false);
        DrawFrame();
        EXPECT_TRUE(Shows(rest)) << file;
    }

    const video::ImagePtr posed = Expected("expected-skin.bdae");
    const RootPtr root = DrawPosed("skin-software.bdae", &m_lasting);
    BodyOf(root).getSkinnedMesh().setProcessing(false);
    DrawFrame();
    // Back at the start the skin would look different if it were still processed; the lasting
    // output must go on showing the pose from 500 ms.
    AnimatorOf(root).getTimelineController()->setTime(0.0f);
    DrawFrame();
    EXPECT_TRUE(Shows(posed));
}

TEST_F(Deformation, FiguresMergeTheirPartsAndShareTheResult)
{
    const video::ImagePtr first = Expected("expected-figure.bdae");
    const video::ImagePtr changed = Expected("expected-changed-figure.bdae");
    // Four parts of three joints each: on the CPU they make one draw, in a palette of six they make two.
    for (const auto& [file, draws] : {std::pair{"figure-software.bdae", 1u}, {"figure-hardware.bdae", 2u}})
    {
        for (CColladaFactory* factory : m_factories)
        {
            SCOPED_TRACE(file);
            const RootPtr root = DrawPosed(file, factory);
            auto& node = static_cast<CModularSkinnedMeshSceneNode&>(BodyOf(root));
            EXPECT_TRUE(Shows(first));
            EXPECT_EQ(node.getMaterialCount(), draws);
            // A second figure from the same file, never shown, but kept alive during the count.
            // One entry for both means that they share the merged mesh.
            const RootPtr twin = Build(file);
            EXPECT_EQ(CModularSkinnedMeshBatchManager::getInstance().getEntryCount(), 1u);

            const auto saved = makeCounted<io::CAttributes>();
            // Saved before the change, so that reading the attributes back later has to restore
            // the first figure's look.
            node.writeAttributes(saved.get());
            node.getModularMesh().setCategoryOption(0, node.getModularMesh().findOption(0, "#right-skin"), false);
            // Prepares the changed figure in a frame of its own, apart from the scene's usual
            // drawing, before the picture is taken.
            m_device.BeginFrame();
            node.drawPreparation();
            Driver().endScene();
            DrawFrame();
            EXPECT_TRUE(Shows(changed));
            // Restores the parts, and this time an ordinary frame alone has to bring the merged
            // mesh up to date.
            node.readAttributes(saved.get());
            DrawFrame();
            EXPECT_TRUE(Shows(first));
        }
    }
}

}  // namespace
