#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class RaceCarBase;

/// What every racer of a local-multiplayer game shares; the game gives its address to each racer it creates.
struct LocalMultiplayerRacerData
{
};

/// One local-multiplayer game: its players by slot and the shared time at which remote cars are shown.
class LocalMultiplayerGame
{
public:
    static constexpr uint8_t kNoSlot = 255;

    struct Slot
    {
        int16_t carId = -1;            ///< -1 for none
        uint8_t setting = 0;           ///< passed on to the racer's set-up
        RaceCarBase* racer = nullptr;  ///< not owned
    };

    virtual ~LocalMultiplayerGame() = default;
    /// Just before the game is deleted at exit.
    virtual void Close() {}

    const Slot* FindSlot(uint8_t slot) const;
    void SetSlotRacer(uint8_t slot, RaceCarBase* racer);
    /// kNoSlot when there is none.
    uint8_t FirstSlot() const;
    /// kNoSlot when the slot is missing or the last.
    uint8_t NextSlot(uint8_t slot) const;
    uint32_t GetCurrentTime() const { return currentTime; }
    LocalMultiplayerRacerData* GetSharedRacerData() { return &sharedRacerData; }

    int32_t readyValue = 0;  ///< what the ready message carries
    std::map<uint8_t, Slot> slots;
    uint32_t currentTime = 0;  ///< ms of the shared game time
    LocalMultiplayerRacerData sharedRacerData;
};

/// The current local-multiplayer game of the process, if any, and the local player's place in it.
class LocalMultiplayerSession
{
public:
    static constexpr uint8_t kNoSlot = 255;
    static constexpr uint16_t kNoPeer = 0xFFFF;

    static LocalMultiplayerSession& GetInstance();
    ~LocalMultiplayerSession();

    LocalMultiplayerGame* GetSession() const { return m_game.get(); }
    uint8_t GetLocalSlot() const { return m_localSlot; }
    /// Tells the host that this side is ready, once a game exists.
    void SendReady();
    bool IsReady() const { return m_ready; }

    /// For the connection code.
    void SetGame(std::unique_ptr<LocalMultiplayerGame> game) { m_game = std::move(game); }
    void SetHostPeer(uint16_t peer) { m_hostPeerId = peer; }

private:
    std::unique_ptr<LocalMultiplayerGame> m_game;
    uint8_t m_localSlot = kNoSlot;
    uint16_t m_hostPeerId = kNoPeer;
    bool m_ready = false;
};
