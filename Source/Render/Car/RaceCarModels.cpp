/*
 * Loads a car's models and sorts their nodes into the rows of m_partNodes and m_partMeshes.
 * LoadModels reads a base and a detail model, joins them under m_rootNode and has SetupPartNodes
 * bind the rows through FindPartNode; top-level nodes that no row has claimed are then removed.
 * The cockpit model is loaded on the way but attached only after that sorting. Attaching the car
 * to the scene and refreshing its buffers happen during the load only on the main thread.
 */
#include "Render/Car/RaceCar.h"

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "GameOptions/GameOptions.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCarScene.h"
#include "dravo/thread/Thread.h"
#include "ombrel/IDevice.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/IBuffer.h"
#include "ombrel/video/texture/CScopedTextureOption.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <cstdio>
#include <optional>

using namespace ombrel;

namespace
{

constexpr int kNoCockpitCarId = 6007;

/// Rims, blurred rims and callipers, at full and at mid detail.
bool IsWheelRow(int row)
{
    // Relies on the order of CarPart: one run from RimFL up to WindowsMid, another from RimFLMid
    // to the end.
    return (row >= PartRow(CarPart::RimFL) && row < PartRow(CarPart::WindowsMid)) || row >= PartRow(CarPart::RimFLMid);
}

// Cuts at the first dot, so a name with two dots loses everything after the first. A name without
// a dot comes back whole.
std::string Stem(const std::string& fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

// Returns null after logging when the scene cannot be built, so each caller has to test the
// result.
boost::intrusive_ptr<scene::ISceneNode> LoadScene(video::IVideoDriver& driver, const std::string& fileName,
                                                  uint32_t flags)
{
    auto root = collada::CColladaDatabase::constructScene(driver, fileName, flags, &g_customColladaFactory);
    if (!root)
        LogError("%s: the car model is missing or damaged", fileName.c_str());
    return root;
}

}  // namespace

// Builds the whole node tree of the car. The ModelsLoaded flag is set before any file is read, so
// it does not prove that there is a root node.
void RaceCar::LoadModels(int carIndex, int carId)
{
    RacerBase::LoadModels(carIndex, carId);
    m_racerFlags |= RacerFlag::ModelsLoaded;
    const std::string baseFile = CarManager::GetInstance().GetCarName(carIndex) + ".bdae";
    // Stages already present keep their values; only added entries start at zero.
    m_upgradeStages.resize(4, 0);

    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    if (!driver)
        return;
    const TextureScope carTextures(*this);
    // An optional, so that the texture option can be held only when the setting asks for it and
    // dropped early, right after the cockpit has loaded.
    std::optional<video::CScopedTextureOption> noFileMipmaps;
    if (GameOptions::GetBoolValue("use_no_mipmap_for_cars", false))
        noFileMipmaps.emplace(*driver->getTextureManager(), video::CTextureManager::UseFileMipmaps, false);

    const auto baseRoot = LoadScene(*driver, baseFile, 0);
    m_hiResModel = m_setup.simpleView;
    const std::string detailFile = Stem(baseFile) + (m_hiResModel ? "_hires.bdae" : "_fullres.bdae");
    // Asks only for a file that is already cached, and does so before this car's own load, so true
    // means that the detail file had been read earlier.
    bool isFullResolution = false;
    if (!IsMenuCar() && !IsShowcaseCopy() && GetCarRenderSettings().useDamageScratches)
        if (collada::CResFileManager* files = collada::CResFileManager::getInstance())
            isFullResolution = files->getResFile(detailFile, collada::EBUILD_ONLY_IF_CACHED) != nullptr;
    scene::SceneNodePtr detailRoot;
    {
        // The factory is shared by all loads, so its flag is changed only within this block and
        // does not reach the cockpit model.
        const auto ownVertices = g_customColladaFactory.isFullResolution.scope(isFullResolution);
        detailRoot = LoadScene(*driver, detailFile, 0);
    }
    // Without both models there is nothing to draw: the car races unseen rather than with half a body.
    if (!baseRoot || !detailRoot)
        return;
    baseRoot->setVisible(false);
    LoadCockpitModel(baseFile);
    noFileMipmaps.reset();

    // The detail model's root becomes the car's root, and the base model's parts join it before
    // they are searched by name.
    m_rootNode = detailRoot;
    AttachToScene();
    for (scene::ISceneNode* child : baseRoot->getChildren())
        m_rootNode->addChild(child);
    baseRoot->remove();
    RemoveLightNodes(m_rootNode.get());
    SetupPartNodes();
    // Must follow SetupPartNodes, which removes the root's unclaimed children and would take the
    // cockpit with them.
    if (IsPlayer() && m_cockpitModel)
        m_rootNode->addChild(m_cockpitModel);
    // Must follow SetupPartNodes too, since the body is recognised by its entry in m_partMeshes.
    if (dravo::Thread::IsMainThread())
        RefreshMeshBuffers(*m_rootNode, false);
}

// Loads the inside view for the player's car in a race. The cockpit members are emptied before the
// car is examined, so opponents and menu cars end up without one; when the option is off, or for
// the car without a cockpit, the members are left untouched. A missing file is no error.
void RaceCar::LoadCockpitModel(const std::string& baseFileName)
{
    if (!GameOptions::GetBoolValue("use_interior_view", false) || GetCarId() == kNoCockpitCarId)
        return;
    m_cockpitModel = nullptr;
    m_cockpitNodes = {};
    m_cockpitMeshes = {};
    m_cockpitRestRotations = {};
    m_cockpitAnimator = nullptr;
    m_hasGearChangeClip = m_hasSpeedDigits = m_hasRpmDigit = false;
    m_speedometerClockwise = m_tachometerClockwise = true;
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    ombrel::IDevice* device = RaceCarGame::Get().GetDevice();
    if (!IsPlayer() || IsMenuCar() || !driver || !device)
        return;
    const std::string file = Stem(baseFileName) + "_camview.bdae";
    if (!device->getFileSystem()->fileExists(file))
        return;
    m_cockpitModel = LoadScene(*driver, file, 64);
    if (!m_cockpitModel)
        return;
    AttachCockpitAnimation(GetCockpitAnimationFile(file));
    // Hidden from the start, as the car is first seen from outside.
    m_cockpitModel->setVisible(false);
    if (!m_cockpitModel->getAnimators().empty())
    {
        m_cockpitAnimator = m_cockpitModel->getAnimators().front();
        m_hasGearChangeClip = m_cockpitAnimator->findClip("gear_change") >= 0;
        if (const auto& controller = m_cockpitAnimator->getTimelineController())
            controller->setTime(0.0f);
    }
    SetupCockpitCamera();
    StoreCockpitRestRotations();
    // A gauge modelled the other way round has its counter-clockwise dummies in the rows of the clockwise ones.
    const auto counterClockwise = [this](int needle, int start, const char* startName, const char* endName,
                                         bool& clockwise) {
        clockwise = true;
        // Acts only if the needle exists and its clockwise start dummy does not. For the
        // speedometer the needle is row 16, and the dummies go to rows 17 and 18.
        if (!m_cockpitNodes[needle] || m_cockpitNodes[start])
            return;
        m_cockpitNodes[start] = m_cockpitModel->findChildByName(startName);
        m_cockpitNodes[start + 1] = m_cockpitModel->findChildByName(endName);
        clockwise = false;
    };
    counterClockwise(16, 17, "speedmeter_dummy_start_CCW", "speedmeter_dummy_end_CCW", m_speedometerClockwise);
    counterClockwise(22, 23, "tachometer_dummy_start_CCW", "tachometer_dummy_end_CCW", m_tachometerClockwise);
    BindCockpitMirrors();
    m_hasSpeedDigits = m_cockpitNodes[19] != nullptr;
    m_hasRpmDigit = m_cockpitNodes[25] != nullptr;
}

// Does nothing off the main thread, so a car loaded on another thread needs this call again from
// the main one. Repeating it is harmless: a root that already has the right parent is not added
// again.
void RaceCar::AttachToScene()
{
    if (!dravo::Thread::IsMainThread() || !m_rootNode)
        return;
    const RaceCarGame& game = RaceCarGame::Get();
    scene::ISceneNode* parent = game.GetCarParentNode(IsPlayer());
    // Without a parent chosen by the game, the car goes directly under the scene's root.
    if (!parent && game.GetSceneManager())
        parent = game.GetSceneManager()->getRootSceneNode().get();
    if (parent && m_rootNode->getParent() != parent)
        parent->addChild(m_rootNode);
}

// Rebuilds both part tables from the children of m_rootNode. The order is fixed: bind the rows,
// remove what is left over, bind the wheels, then look up the meshes of the final nodes.
void RaceCar::SetupPartNodes()
{
    m_partNodes = {};
    m_partMeshes = {};
    std::vector<scene::SceneNodePtr> detached;
    // Lists every top-level child at first; FindPartNode strikes out those that it binds as they
    // are. The counted references keep the nodes alive while the tree is rearranged.
    for (scene::ISceneNode* child : m_rootNode->getChildren())
        detached.emplace_back(child);

    const char* suffix = m_hiResModel ? "hires" : "fullres";
    FindPartNode(m_hiResModel ? "HiRes" : "FullRes", PartRow(CarPart::Body), detached);
    // The hi-res model starts at the Interior row, the other one at MidRes, so only the latter
    // looks for the coarser bodies.
    for (int row = m_hiResModel ? PartRow(CarPart::Interior) : PartRow(CarPart::MidRes);
         row <= PartRow(CarPart::GlowBacklightR); ++row)
        FindPartNode(kCarPartRows[row].name, row, detached);
    const bool headlights = HasRacerFlag(RacerFlag::Headlights);
    if (headlights || IsMenuCar())
        for (int row = PartRow(CarPart::GlowHeadlightL); row <= PartRow(CarPart::ParticleFireR); ++row)
            FindPartNode(kCarPartRows[row].name, row, detached);

    if (IsMenuCar())
        for (int row = PartRow(CarPart::HeadlightL); row <= PartRow(CarPart::BacklightR); ++row)
            FindPartNode(kCarPartRows[row].name, row, detached);
    else
    {
        // In a race the lights and flames are bound to numbered dummies, with the number 1 filled
        // in: dummy_BacklightL_1.
        const auto numbered = [&](const char* format, CarPart part) {
            char name[64];
            std::snprintf(name, sizeof name, format, 1);
            FindPartNode(name, PartRow(part), detached);
        };
        if (!m_lowEndShaders && IsPlayer())
        {
            numbered("dummy_ParticleFireL_%d", CarPart::ParticleFireL);
            numbered("dummy_ParticleFireR_%d", CarPart::ParticleFireR);
        }
        if (headlights)
        {
            numbered("dummy_HeadlightL_%d", CarPart::HeadlightL);
            numbered("dummy_HeadlightR_%d", CarPart::HeadlightR);
        }
        numbered("dummy_BacklightL_%d", CarPart::BacklightL);
        numbered("dummy_BacklightR_%d", CarPart::BacklightR);
    }

    // The single windows carry the model's suffix in their node names, so the row's name alone
    // would not find them.
    for (int row = PartRow(CarPart::WindowFront); row < PartRow(CarPart::WindowsMid); ++row)
        FindPartNode(std::string(kCarPartRows[row].name) + suffix, row, detached);
    if (!m_hiResModel)
        for (int row = PartRow(CarPart::WindowsMid); row < kCarPartCount; ++row)
            FindPartNode(kCarPartRows[row].name, row, detached);

    // What no row has claimed leaves the tree, including wrapper nodes whose mesh was moved out by
    // FindPartNode.
    for (const auto& node : detached)
        node->remove();
    BindWheelNodes();
    // Covers the rows that were not bound as well, so a missing part gets whatever
    // FindFirstMeshNode returns for null.
    for (int row = 0; row < kCarPartCount; ++row)
    {
        m_partMeshes[row] = car_materials::FindFirstMeshNode(m_partNodes[row].get());
        if (m_partMeshes[row] && IsWheelRow(row))
            m_partMeshes[row]->setRenderingLayer(kTuckedPartsRenderingLayer);
    }
    for (const CarPart body : {CarPart::Body, CarPart::MidRes, CarPart::LowRes, CarPart::BoxRes})
        if (scene::IMeshSceneNode* mesh = m_partMeshes[PartRow(body)])
            mesh->setRenderingLayer(kBodyRenderingLayer);
    if (scene::IMeshSceneNode* interior = m_partMeshes[PartRow(CarPart::Interior)])
        interior->setRenderingLayer(kInteriorRenderingLayer);
}

// Binds one row to the node of that name. A row barred for this car, or a name that is not found,
// leaves the row as it was. If the mesh sits below the named node, the mesh is moved up beside it
// and bound instead; the named node stays in the detached list and is removed later.
void RaceCar::FindPartNode(std::string_view name, int row, std::vector<scene::SceneNodePtr>& detached)
{
    const CarPartRow& entry = kCarPartRows[row];
    if ((entry.playerOnly && !IsPlayer()) || (!entry.menuAllowed && IsMenuCar()))
        return;
    const scene::SceneNodePtr node = m_rootNode->findChildByName(name);
    if (!node)
        return;

    scene::ISceneNode* pivot = nullptr;
    for (scene::ISceneNode* child : node->getChildren())
        if (std::string_view(child->getName()).find("PIVOT") != std::string_view::npos)
            pivot = child;
    scene::IMeshSceneNode* mesh = car_materials::FindFirstMeshNode(node.get());
    m_partMeshes[row] = mesh;
    if (mesh && mesh != node.get() && node->getParent())
    {
        const scene::SceneNodePtr meshNode = mesh;
        // The mesh takes the place of its wrapper, so its own position is replaced by the
        // wrapper's plus the pivot's: (1, 0, 2) and (0, 0.5, 0) give (1, 0.5, 2).
        meshNode->setPosition(node->getPosition() + (pivot ? pivot->getPosition() : vector3df()));
        node->getParent()->addChild(meshNode);
        m_partNodes[row] = meshNode;
    }
    else
    {
        m_partNodes[row] = node;
        // Struck from the list so that the clean-up in SetupPartNodes spares it. For a node deeper
        // in the tree this has no effect.
        std::erase(detached, node);
    }
}

// Takes plain pointers out of m_partNodes, which keeps the nodes alive, so it has to run again
// whenever that table is rebuilt. The four rows of each group must follow one another in wheel
// order, as i is added to the first.
void RaceCar::BindWheelNodes()
{
    // The suspension's springs are the physics' own, set up with the car model.
    for (int i = 0; i < kWheelCount; ++i)
    {
        WheelNodes& wheel = m_wheels[i];
        wheel.wheel = m_partNodes[PartRow(CarPart::WheelFL) + i].get();
        wheel.midWheel = m_partNodes[PartRow(CarPart::WheelFLMid) + i].get();
        wheel.rim = m_partNodes[PartRow(CarPart::RimFL) + i].get();
        wheel.midRim = m_partNodes[PartRow(CarPart::RimFLMid) + i].get();
        wheel.blurredRim = m_partNodes[PartRow(CarPart::RimBlurFL) + i].get();
        wheel.midBlurredRim = m_partNodes[PartRow(CarPart::RimBlurFLMid) + i].get();
        wheel.centreHeight = wheel.rim ? wheel.rim->getPosition().Y : 0.0f;
    }
}

// Walks the tree and marks vertex buffers as dynamic from the body mesh downwards. The flag is
// passed by value, so it reaches the body's children but not its siblings.
void RaceCar::RefreshMeshBuffers(scene::ISceneNode& node, bool dynamicBody)
{
    if (!IsMenuCar() && GetCarRenderSettings().useDamageScratches && &node == m_partMeshes[PartRow(CarPart::Body)])
        dynamicBody = true;
    for (scene::ISceneNode* child : node.getChildren())
        RefreshMeshBuffers(*child, dynamicBody);
    if (!dynamicBody)
        return;
    // The body's vertex colours carry its scratches, so its buffers are rewritten while it is drawn.
    if (auto* mesh = dynamic_cast<scene::IMeshSceneNode*>(&node); mesh && mesh->getMesh())
        for (uint32_t i = 0; i < mesh->getMesh()->getMeshBufferCount(); ++i)
            if (const auto& streams = mesh->getMesh()->getMeshBuffer(i)->getVertexStreams())
                for (const video::SVertexStream& stream : streams->getStreams())
                    if (stream.buffer)
                        stream.buffer->setUsage(video::E_BUFFER_USAGE::Dynamic);
}

// A row outside the table gives null, just as a part that the model lacks does.
scene::SceneNodePtr RaceCar::GetPartNode(int row) const
{
    return row >= 0 && row < kCarPartCount ? m_partNodes[row] : nullptr;
}

// The pointer is not counted: it stays valid only as long as the part's node does.
scene::IMeshSceneNode* RaceCar::GetPartMesh(int row) const
{
    return row >= 0 && row < kCarPartCount ? m_partMeshes[row] : nullptr;
}

// Axis 1 of the world transform is the car's y axis, so it leans with the car; without a model the
// world's up stands in.
vector3df RaceCar::GetUpAxis() const
{
    return m_rootNode ? m_rootNode->getWorldTransform().getAxis(1) : kWorldUp;
}

// Relative to the hood's parent node, not to the world. Without a hood it is a default vector.
vector3df RaceCar::GetHoodNodePosition() const
{
    const scene::SceneNodePtr hood = m_partNodes[PartRow(CarPart::Hood)];
    return hood ? hood->getPosition() : vector3df();
}

// Writes one colour to every vertex of a mesh buffer, lowest byte first: 0x80102030 stores 0x30,
// 0x20, 0x10 and, with alpha, 0x80. Without alpha the fourth byte keeps its value. Any unsuitable
// buffer returns before the first write.
void FillVertexColour(scene::IMeshSceneNode& node, int bufferIndex, uint32_t colour, bool withAlpha)
{
    const auto mesh = node.getMesh();
    if (!mesh || bufferIndex < 0 || static_cast<uint32_t>(bufferIndex) >= mesh->getMeshBufferCount())
        return;
    const auto& streams = mesh->getMeshBuffer(bufferIndex)->getVertexStreams();
    video::SVertexStream* stream = streams ? streams->findStream(video::EVA_COLOR0) : nullptr;
    // The loop writes single bytes, up to four per vertex, so any other component type or a
    // shorter colour is refused.
    if (!stream || !stream->buffer || stream->type != video::EVCT_UNSIGNED_BYTE || stream->count < 4)
        return;
    // Mapped for reading as well, because the bytes between the colours are not rewritten and have
    // to survive.
    const video::MappedBufferRef map(stream->buffer.get(), video::E_BUFFER_MAP_ACCESS::ReadWrite);
    if (!map)
        return;
    // The end of the last vertex's stride: offset 12 with 100 vertices of 32 bytes gives 3212,
    // which must not exceed the buffer's size.
    const uint32_t end = stream->offset + streams->getVertexCount() * stream->stride;
    if (stream->stride == 0 || end > stream->buffer->getSize())
        return;
    for (uint32_t vertex = 0; vertex < streams->getVertexCount(); ++vertex)
    {
        auto* bytes = reinterpret_cast<uint8_t*>(map.data() + stream->offset + vertex * stream->stride);
        bytes[0] = colour & 0xFF;
        bytes[1] = colour >> 8 & 0xFF;
        bytes[2] = colour >> 16 & 0xFF;
        if (withAlpha)
            bytes[3] = colour >> 24 & 0xFF;
    }
}
