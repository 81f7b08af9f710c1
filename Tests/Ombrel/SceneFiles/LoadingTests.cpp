/*
 * Tests how scene files are opened, cached, shared and refused. A CColladaDatabase is a user of a
 * cached file, and meshes or scenes built from it stay users after it is gone, so many tests turn
 * on who still holds what. The later ones feed in cut and altered files and expect a logged reason
 * or at least an orderly end, with nothing left in the cache.
 */
#include "SceneFileTest.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/buffer/CMappedStream.h"

#include <filesystem>
#include <thread>

using namespace ombrel;
using namespace ombrel::collada;

namespace
{

class SceneFileLoading : public test::SceneFileTest
{
protected:
    // The pointer is not counted, so the mesh must outlive its use unless the caller takes a
    // reference.
    static video::IBuffer* VertexBufferOf(const IMesh& mesh)
    {
        return mesh.getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION).buffer.get();
    }
};

TEST_F(SceneFileLoading, ReadsHandmadeFilesPlainZippedAndWithASharedFile)
{
    const std::pair<const char*, const char*> cases[] = {{"handmade.bdae", "tri"},
                                                         {"zipped.bdae", "tri"},
                                                         {"zipped-quantized.bdae", "tri"},
                                                         {"dependant.bdae", "far"},
                                                         {"narcissus.bdae", ""}};
    for (const auto& [file, geometry] : cases)
    {
        // Each file is read once with no flags and once with the default ones, and both ways must
        // give the same triangle.
        for (const uint32_t flags : {0u, uint32_t(EBUILD_DEFAULT)})
        {
            const CColladaDatabase database(file, flags, nullptr);
            Files().unloadUnused();  // takes the shared file away from under its dependant
            const auto mesh = database.constructGeometry(Driver(), geometry);
            ASSERT_TRUE(mesh) << file << '\n' << m_log.Text();
            EXPECT_EQ(mesh->getBoundingBox().Max, core::vector3df(2, 3, 0));

            const auto buffer = mesh->getMeshBuffer(0);
            const video::CMappedStream positions(buffer->getVertexStreams()->getStream(video::EVA_POSITION), 0, 3,
                                                 video::E_BUFFER_MAP_ACCESS::Read);
            EXPECT_EQ(positions.read<core::vector3df>(2), core::vector3df(0, 3, 0)) << file;
            EXPECT_EQ(buffer->getPrimitiveStream().getPrimitiveCount(), 1u);
        }
    }

    // With this preference the same file name yields contents that have the geometry \"min\".
    Files().setPreferringQuantized(true);
    EXPECT_TRUE(CColladaDatabase("zipped.bdae").findGeometry("min"));
    EXPECT_FALSE(CColladaDatabase("zipped-empty.bdae"));
}

TEST_F(SceneFileLoading, ReadsOnDemandFromTheFileItLoadedWhenAnotherIsRenamedOverIt)
{
    const test::TempDir folder;
    test::WriteFile(folder / "replaced.bdae", test::ReadFile(test::Fixture("handmade.bdae")));
    ASSERT_TRUE(m_device.Device().getFileSystem()->addUnzipArchive(folder.Path()));
    const CColladaDatabase database("replaced.bdae", 0, nullptr);  // no block read ahead
    ASSERT_TRUE(database);

    // Renaming puts another file under the name but leaves the opened one as it was. If the
    // geometry were read by opening the name again, it would find nothing but the letter x.
    test::WriteFile(folder / "new", std::string(1 << 16, 'x'));
    std::filesystem::rename(folder / "new", folder / "replaced.bdae");
    const auto mesh = database.constructGeometry(Driver(), "tri");
    ASSERT_TRUE(mesh) << m_log.Text();
    const auto buffer = mesh->getMeshBuffer(0);
    const video::CMappedStream positions(buffer->getVertexStreams()->getStream(video::EVA_POSITION), 0, 3,
                                         video::E_BUFFER_MAP_ACCESS::Read);
    EXPECT_EQ(positions.read<core::vector3df>(2), core::vector3df(0, 3, 0));
    EXPECT_EQ(buffer->getPrimitiveStream().getPrimitiveCount(), 1u);
}

TEST_F(SceneFileLoading, WarnsOfOtherVersionsAndMissingFiles)
{
    EXPECT_TRUE(CColladaDatabase("old.bdae").findGeometry("tri"));
    EXPECT_TRUE(m_log.Contains("Collada binary version check failed"));

    EXPECT_FALSE(Build("absent.bdae"));
    EXPECT_TRUE(m_log.Contains("File not found: "));
    EXPECT_FALSE(CColladaDatabase("absent.bdae").findEffect("Plain"));
}

TEST_F(SceneFileLoading, CachesAFileUnderOneNameUntilItsLastUserGoes)
{
    auto file = Files().getResFile("parts/library.bdae");
    EXPECT_EQ(Files().getResFile("parts\\..\\parts\\library.bdae"), file);
    EXPECT_EQ(Files().unload("parts/library.bdae"), E_UNLOAD_RESULT::InUse);
    // Forcing takes the file out of the cache while its holder keeps it. The next request
    // therefore loads a second copy, which nobody keeps, and that is the one unloadUnused()
    // counts. As the old file is still held, the two pointers cannot be equal by chance.
    EXPECT_EQ(Files().unload("parts/library.bdae", true), E_UNLOAD_RESULT::UnloadedInUse);
    EXPECT_EQ(Files().unload("parts/library.bdae"), E_UNLOAD_RESULT::NotCached);
    EXPECT_NE(Files().getResFile("parts/library.bdae"), file);
    EXPECT_EQ(Files().unloadUnused(), 1);

    RootPtr root = Build("parts/kinds.bdae");
    EXPECT_EQ(Files().unloadUnused(), 0);
    EXPECT_TRUE(IsCached("parts/kinds.bdae") && IsCached("parts/library.bdae"));
    // The scene was the last user of its own file and of the library it refers to, so both go
    // without a call to unload.
    root.reset();
    EXPECT_FALSE(IsCached("parts/kinds.bdae") || IsCached("parts/library.bdae"));
}

TEST_F(SceneFileLoading, MeshesOfAllThreadsShareOneGeometryWhileAnyLives)
{
    std::array<boost::intrusive_ptr<IMesh>, 4> meshes;
    {
        // The inner block ends by joining the threads, so all meshes are set before they are
        // compared. Each thread writes only its own element.
        std::vector<std::jthread> threads;
        for (auto& mesh : meshes)
            threads.emplace_back([&] { mesh = CColladaDatabase("handmade.bdae").constructGeometry(Driver(), "tri"); });
    }
    for (const auto& mesh : meshes)
        EXPECT_EQ(mesh->getMeshBuffer(0), meshes[0]->getMeshBuffer(0));

    const CColladaDatabase database = meshes[0]->getDatabase();
    // The database keeps the file but not the geometry, so once the meshes go this is the last
    // reference to the buffer. Holding it also keeps its address from being used again, which the
    // comparison at the end relies on.
    const boost::intrusive_ptr<video::IBuffer> first = VertexBufferOf(*meshes[0]);
    meshes = {};
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_NE(VertexBufferOf(*database.constructGeometry(Driver(), "tri")), first);
}

TEST_F(SceneFileLoading, FindsEntriesByLibrary)
{
    const CColladaDatabase database("parts/showcase.bdae");
    // kinds works both ways: it names the libraries to search and on success is cut down to the
    // one with the entry. When nothing is found it stays as it was.
    uint32_t kinds = ELK_MATERIALS | ELK_GEOMETRIES;
    EXPECT_EQ(database.findEntry("wall", kinds), database.findMaterial("wall"));
    EXPECT_EQ(kinds, ELK_MATERIALS);
    kinds = ELK_EFFECTS | ELK_IMAGES;
    EXPECT_EQ(database.findEntry("wall", kinds), nullptr);
    EXPECT_EQ(kinds, ELK_EFFECTS | ELK_IMAGES);
}

TEST_F(SceneFileLoading, RefusesEveryTruncatedFileWithAReason)
{
    const std::string whole = test::ReadFile(test::Fixture("parts/lod-meshes.bdae"));
    const test::TempDir folder;
    // Starts with an empty file. Because 7 is odd, the cuts fall at every position within a word
    // and not just between words.
    for (size_t size = 0; size < whole.size(); size += 7)
    {
        test::WriteFile(folder / "cut.bdae", whole.substr(0, size));
        m_log.Clear();
        Build(folder / "cut.bdae");
        ASSERT_TRUE(m_log.Contains("cut.bdae is damaged: ")) << size;
    }
}

TEST_F(SceneFileLoading, SurvivesDamageToAnyWord)
{
    // The damaged copy lies in another folder than the files it refers to, so their folder is
    // added for them to be found by name.
    m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture("parts"));
    const test::TempDir folder;
    int refusals = 0;
    for (const char* name : {"parts/kinds.bdae", "parts/library.bdae", "dependant.bdae"})
    {
        const std::string whole = test::ReadFile(test::Fixture(name));
        for (size_t offset = 0; offset + 4 <= whole.size(); offset += 4)
        {
            uint32_t word = 0;
            std::memcpy(&word, &whole[offset], 4);
            // Tries zero, small shifts, a step back and a huge value for each word. The sums wrap
            // around: a word of 16 becomes 4294967232 when 80 is taken away.
            for (const uint32_t damaged : {0u, word + 1, word + 8, word - 80, 0x7FFFFFF0u})
            {
                test::WriteFile(folder / "bad.bdae", std::string(whole).replace(offset, 4, (const char*)&damaged, 4));
                m_log.Clear();
                const CColladaDatabase database(folder / "bad.bdae", offset % 8 ? 0u : EBUILD_DEFAULT, nullptr);
                for (const SMaterial& material : database.getRoot().materials)
                    database.constructMaterial(Driver(), material);
                for (const SGeometry& geometry : database.getRoot().geometries)
                    database.constructGeometry(Driver(), &geometry);
                database.constructScene(Driver(), EBUILD_DEFAULT);
                refusals += m_log.Contains("is damaged: ");
            }
            // The database and all it built are gone by now, so a file still cached would mean
            // that a failed load had kept a reference.
            ASSERT_FALSE(IsCached(folder / "bad.bdae")) << name << ' ' << offset;
        }
    }
    // Guards against the test passing because the damage went unnoticed.
    EXPECT_GT(refusals, 1000);
}

}  // namespace
