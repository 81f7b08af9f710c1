#pragma once

#include "Render/Nameplates/NameplateNode.h"
#include "Render/Targets/TextureRenderTarget.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The name plates over the cars: three shared plate nodes, the two textures they show, and the queue of plate
/// pictures to draw. A plate's picture is a clip of a menu movie drawn into its texture once per request.
class NameplatesManager
{
public:
    enum Kind : int32_t
    {
        kLocalMenuPlate = 0,  ///< the main menu's player plate
        kPlayerPlate = 1,
        kOpponentPlate = 2,
    };

    struct UpdateOperation
    {
        int32_t kind = 0;
        std::string texts[3];
    };

    static NameplatesManager& GetInstance();
    /// Release of the instance when there is one; the game calls it before its driver goes.
    static void ReleaseInstance();
    ~NameplatesManager();
    NameplatesManager(const NameplatesManager&) = delete;
    NameplatesManager& operator=(const NameplatesManager&) = delete;

    boost::intrusive_ptr<NameplateNode> GetMenuPlateNode() const { return m_menuPlateNode; }
    boost::intrusive_ptr<NameplateNode> GetPlayerPlateNode() const { return m_playerPlateNode; }
    boost::intrusive_ptr<NameplateNode> GetOpponentPlateNode() const { return m_opponentPlateNode; }

    void SetLocalNameplate(const std::string& a, const std::string& b, const std::string& c);
    void QueuePlayerPlate(const std::string& a, const std::string& b, const std::string& c);
    void QueueOpponentPlate(const std::string& a, const std::string& b, const std::string& c);
    /// Draws the queued plates in order and empties the queue; once a frame.
    void ProcessUpdates();

    void SetOpponentPlateScale(float scale);
    void SetOpponentGap(int gap, int distance);
    /// Drops the nodes and the textures; at the game's end.
    void Release();

    static float GetMaxPlateDistance() { return 100.0f; }
    static float GetMinPlateDistance() { return 10.0f; }
    static float GetNearPlateScale() { return 0.75f; }
    static float GetFarPlateScale() { return 3.5f; }

    const TextureRenderTarget* GetPlayerTarget() const { return m_playerTarget.get(); }

private:
    NameplatesManager();
    void Queue(int32_t kind, const std::string& a, const std::string& b, const std::string& c);
    boost::intrusive_ptr<NameplateNode> MakePlate(const TextureRenderTarget& target, float factor,
                                                  const ombrel::core::vector3df& position, int32_t layer,
                                                  bool withCounter);
    void RenderNameplate(int movieIndex, const char* clipName, TextureRenderTarget& target,
                         const UpdateOperation& operation);

    boost::intrusive_ptr<NameplateNode> m_menuPlateNode;
    boost::intrusive_ptr<NameplateNode> m_playerPlateNode;
    boost::intrusive_ptr<NameplateNode> m_opponentPlateNode;
    std::shared_ptr<TextureRenderTarget> m_playerTarget;
    std::shared_ptr<TextureRenderTarget> m_opponentTarget;
    std::vector<UpdateOperation> m_updates;
    mutable std::mutex m_updatesMutex;
};
