/*
 * Draws name plates from clips of the menu movies into two textures and shows those on billboard
 * nodes. Callers only queue texts; ProcessUpdates later takes the queue, hands each set of texts
 * to its movie and renders the clip into the target. The nodes hold the targets' textures, so a
 * redrawn target needs no change to the node. The queue is guarded by a mutex, whereas the nodes
 * and targets are used without it outside ProcessUpdates.
 */
#include "Render/Nameplates/NameplatesManager.h"

#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

#include <utility>
#include <vector>

using namespace ombrel;

namespace
{

constexpr int kMainMenuMovie = 2;
constexpr int kInGameMenuMovie = 6;
constexpr core::dimension2d<int> kPlayerTargetSize{512, 100};
constexpr core::dimension2d<int> kOpponentTargetSize{512, 75};
// Shared by the first size and by later scaling, so that a scale of 1 gives back the size the
// plate was made with.
constexpr float kOpponentFactor = 0.02f;
constexpr int32_t kMenuLayer = 17;
constexpr int32_t kRaceLayer = 3;
constexpr uint32_t kBatchingOption = 2;

}  // namespace

namespace
{

// Lets ReleaseInstance tell whether the manager was ever asked for; calling GetInstance to find
// out would itself create it.
bool g_nameplatesCreated = false;

/// While it lives, the clip's ancestors draw without their colour transforms: a plate is a picture of its clip alone,
/// and a menu that is fading in or out as the plate is drawn must not leave the plate faded for good.
class UnfadedAncestors
{
public:
    // Walks from the clip's parent up to the top and keeps each colour transform before replacing
    // it. The clip's own transform is left alone, as it belongs to the picture.
    explicit UnfadedAncestors(swfplayer::Character& clip)
    {
        for (swfplayer::Character* parent = clip.getParent(); parent; parent = parent->getParent())
            m_saved.emplace_back(parent, parent->getColorTransform());
        for (const auto& [parent, cxForm] : m_saved)
            parent->setColorTransform(swfplayer::CxForm::identity);
    }
    ~UnfadedAncestors()
    {
        for (const auto& [parent, cxForm] : m_saved)
            parent->setColorTransform(cxForm);
    }
    UnfadedAncestors(const UnfadedAncestors&) = delete;
    UnfadedAncestors& operator=(const UnfadedAncestors&) = delete;

private:
    // Plain pointers: the ancestors must outlive this object, so it should span no more than the
    // drawing.
    std::vector<std::pair<swfplayer::Character*, swfplayer::CxForm>> m_saved;
};

}  // namespace

NameplatesManager& NameplatesManager::GetInstance()
{
    static NameplatesManager instance;
    g_nameplatesCreated = true;
    return instance;
}

void NameplatesManager::ReleaseInstance()
{
    if (g_nameplatesCreated)
        GetInstance().Release();
}

// Without a video driver the targets exist but are not created and the plates stay null. The
// setters check for null plates and RenderNameplate asks whether its target is created, so the
// manager can still be called.
NameplatesManager::NameplatesManager()
{
    m_playerTarget = std::make_shared<TextureRenderTarget>();
    m_opponentTarget = std::make_shared<TextureRenderTarget>();
    if (!RenderServices::Get().GetVideoDriver())
        return;
    m_playerTarget->Create("RTT_PNmpl", false, kPlayerTargetSize, video::E_ANTIALIASING_SETTING::None,
                           TextureRenderTarget::kColour, true);
    m_opponentTarget->Create("RTT_ONmpl", false, kOpponentTargetSize, video::E_ANTIALIASING_SETTING::None,
                             TextureRenderTarget::kColour, true);
    // The menu plate and the player's race plate show the same target, so drawing either one
    // replaces the picture on both; only their size, height and layer differ.
    m_menuPlateNode = MakePlate(*m_playerTarget, 0.008f, {-0.5f, 2.1f, 0.0f}, kMenuLayer, false);
    m_playerPlateNode = MakePlate(*m_playerTarget, 0.014f, {-0.5f, 2.5f, 0.0f}, kRaceLayer, false);
    m_opponentPlateNode = MakePlate(*m_opponentTarget, kOpponentFactor, {-0.5f, 2.5f, 0.0f}, kRaceLayer, true);
}

NameplatesManager::~NameplatesManager()
{
    Release();
    std::lock_guard lock(m_updatesMutex);
    m_updates.clear();
}

// Needs a video driver, which the constructor has checked, and a target already created, whose
// size and texture it reads. The factor is world size per pixel: 512 by 100 at 0.014 gives a plate
// 7.168 by 1.4.
boost::intrusive_ptr<NameplateNode> NameplatesManager::MakePlate(const TextureRenderTarget& target, float factor,
                                                                 const core::vector3df& position, int32_t layer,
                                                                 bool withCounter)
{
    video::IVideoDriver& driver = *RenderServices::Get().GetVideoDriver();
    const core::dimension2d<int> size = target.GetSize();
    const core::dimension2df plateSize(static_cast<float>(size.Width) * factor,
                                       static_cast<float>(size.Height) * factor);
    auto node = makeCounted<NameplateNode>(driver, nullptr, position, plateSize, video::kWhite, video::kWhite, layer,
                                           withCounter);
    // Switching batching off flushes what is pending before the material changes.
    const bool batching = driver.hasOption(kBatchingOption);
    driver.setOption(kBatchingOption, false);
    node->setVisible(false);
    if (auto material =
            driver.getMaterialRendererManager()->createBuiltInMaterial(video::EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH))
    {
        video::TexturePtr texture;
        target.GetTexture(texture);
        material->setTexture(texture);
        node->setMaterial(material);
    }
    // Puts back the setting found on entry, which may have been off already.
    driver.setOption(kBatchingOption, batching);
    return node;
}

// Stores copies of the texts, so the caller's strings need not last until the plate is drawn.
void NameplatesManager::Queue(int32_t kind, const std::string& a, const std::string& b, const std::string& c)
{
    std::lock_guard lock(m_updatesMutex);
    m_updates.push_back({kind, {a, b, c}});
}

void NameplatesManager::SetLocalNameplate(const std::string& a, const std::string& b, const std::string& c)
{
    Queue(kLocalMenuPlate, a, b, c);
}

void NameplatesManager::QueuePlayerPlate(const std::string& a, const std::string& b, const std::string& c)
{
    Queue(kPlayerPlate, a, b, c);
}

void NameplatesManager::QueueOpponentPlate(const std::string& a, const std::string& b, const std::string& c)
{
    Queue(kOpponentPlate, a, b, c);
}

void NameplatesManager::ProcessUpdates()
{
    // Held through all the drawing, so a thread that queues a text meanwhile waits until the
    // plates are done.
    std::lock_guard lock(m_updatesMutex);
    // Updates run in the order they were queued; when two go to the same target, the later picture
    // replaces the earlier.
    for (const UpdateOperation& operation : m_updates)
    {
        switch (operation.kind)
        {
        case kLocalMenuPlate:
            RenderNameplate(kMainMenuMovie, "menu_playerNamePlate", *m_playerTarget, operation);
            break;
        case kPlayerPlate: RenderNameplate(kInGameMenuMovie, "nameplate", *m_playerTarget, operation); break;
        case kOpponentPlate: RenderNameplate(kInGameMenuMovie, "nameplate", *m_opponentTarget, operation); break;
        default: break;
        }
    }
    // Updates that could not be drawn, for instance because their movie was not there, are dropped
    // as well and not tried again.
    m_updates.clear();
}

// Gives the movie its texts, then draws only the named clip into the target. All the checks come
// before the target is begun, so an early return leaves no target open and no viewport changed.
// The texts may already have reached the movie by then.
void NameplatesManager::RenderNameplate(int movieIndex, const char* clipName, TextureRenderTarget& target,
                                        const UpdateOperation& operation)
{
    MenuManager* menus = MenuManager::Instance();
    MenuMovie* movie = menus ? menus->GetMovie(movieIndex) : nullptr;
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!movie || !driver || !target.IsCreated())
        return;
    const swfplayer::ASValue texts[3] = {operation.texts[0].c_str(), operation.texts[1].c_str(),
                                         operation.texts[2].c_str()};
    movie->getRootHandle().invokeMethod("SetNameplateData", std::span<const swfplayer::ASValue>(texts));
    swfplayer::Character* clip = movie->find(clipName).getCharacter();
    swfplayer::Root* root = movie->getRoot();
    if (!clip || !root)
        return;

    // Clear to nothing, so that what the clip leaves empty shows the scene behind the plate.
    target.Begin(*driver);
    ClearToTransparent(*driver, video::ECF_COLOR);
    const core::dimension2d<int> size = target.GetSize();
    // The viewport takes the target's size in pixels and the movie is not scaled, so the clip is
    // drawn at its own size. FitViewport at the end sets the viewport again for the movie's normal
    // display.
    movie->setViewport(0, 0, size.Width, size.Height, swfplayer::ScaleMode::NoScale);
    movie->setViewportSilent(0, 0, size.Width, size.Height, swfplayer::ScaleMode::NoScale);
    // The clip may be hidden in the menu at this moment; it is shown for the drawing only and then
    // put back as it was.
    const bool wasVisible = clip->isVisible();
    clip->setVisible(true);
    {
        const UnfadedAncestors unfaded(*clip);
        root->beginDisplay();
        clip->display();
        // Flushed inside this block, so that pending drawing goes out before the ancestors get
        // their colour transforms back and while the target is still the one being drawn to.
        swfplayer::RenderHandler::flush();
    }
    clip->setVisible(wasVisible);
    target.End(*driver);
    movie->FitViewport(0);
}

void NameplatesManager::SetOpponentPlateScale(float scale)
{
    if (m_opponentPlateNode)
        m_opponentPlateNode->setSize({static_cast<float>(kOpponentTargetSize.Width) * kOpponentFactor * scale,
                                      static_cast<float>(kOpponentTargetSize.Height) * kOpponentFactor * scale});
}

void NameplatesManager::SetOpponentGap(int gap, int distance)
{
    if (m_opponentPlateNode)
        m_opponentPlateNode->SetCounterValue(gap, distance);
}

// May run twice, once through ReleaseInstance and again from the destructor, so each node is set
// to null once it has been taken out of the scene. Nothing here makes the plates again: after a
// release GetInstance returns the same manager without them.
void NameplatesManager::Release()
{
    // Goes over the addresses of the members, since copies of the pointers would leave the members
    // themselves set.
    for (boost::intrusive_ptr<NameplateNode>* node : {&m_menuPlateNode, &m_playerPlateNode, &m_opponentPlateNode})
        if (*node)
        {
            (*node)->remove();
            *node = nullptr;
        }
    for (const std::shared_ptr<TextureRenderTarget>& target : {m_playerTarget, m_opponentTarget})
        if (target)
            target->Release();
}
