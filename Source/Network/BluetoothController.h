#pragma once

#include "Network/PeerToPeer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

/// Takes what arrives over the peer-to-peer session. The game has no use for it yet: it accepts the bytes and drops
/// them.
class BluetoothCallback
{
public:
    /// Always 1.
    int ReceiveDataCallback(std::span<const uint8_t> data);
};

/// The object that the peer picker's module keeps beside its callback; nothing sets it. Destroying a transport session
/// joined through the picker releases it.
extern std::shared_ptr<void> g_peerPickerRetainedObject;
/// The callback that `startConnection` makes; null before.
BluetoothCallback* GetBluetoothCallback();

/// Joins this device with one nearby device through the platform's peer picker and its peer-to-peer session, and
/// sends data over that session. It follows the connection in `internalState`.
///
/// No part of the game starts it. The desktop has no picker; `makePicker` is how the platform would give one.
class BluetoothController final : public PeerPickerDelegate, public PeerToPeerSessionDelegate
{
public:
    enum InternalState : int
    {
        kPickerShown = 0,
        kPickerCancelled = 1,
        /// The peer's display name ends in this side's own role word: both sides are servers, or both clients.
        kSameRole = 2,
        kConnected = 3,
        kPeerDisconnected = 4,
    };

    using PickerFactory = std::function<std::unique_ptr<PeerPicker>()>;

    explicit BluetoothController(PickerFactory makePicker) : m_makePicker(std::move(makePicker)) {}
    /// Invalidates the session.
    ~BluetoothController();
    BluetoothController(const BluetoothController&) = delete;
    BluetoothController& operator=(const BluetoothController&) = delete;

    /// Forgets the last session, makes the callback and shows the picker.
    void startConnection(bool isServer);
    void startPicker();

    void peerPickerControllerDidCancel(PeerPicker& picker) override;
    std::shared_ptr<PeerToPeerSession> peerPickerControllerSessionForConnectionType(PeerPicker& picker,
                                                                                    int connectionType) override;
    void peerPickerControllerDidConnectPeer(PeerPicker& picker, const std::string& peerId,
                                            std::shared_ptr<PeerToPeerSession> session) override;
    void sessionPeerDidChangeState(PeerToPeerSession& session, const std::string& peerId, PeerState state) override;
    void receiveData(std::span<const uint8_t> data, const std::string& peerId, PeerToPeerSession& session) override;

    /// To the connected peer only; `reliable` 1 asks the session to deliver it.
    void sendNetworkPacket(PeerToPeerSession& session, std::span<const uint8_t> data, int reliable);
    /// Unreliably over the session; always 1.
    int sendData(std::span<const uint8_t> data);
    void invalidateSession(PeerToPeerSession* session);

    const std::shared_ptr<PeerToPeerSession>& gameSession() const { return m_gameSession; }
    void setGameSession(std::shared_ptr<PeerToPeerSession> session) { m_gameSession = std::move(session); }
    const std::string& gamePeerId() const { return m_gamePeerId; }
    void setGamePeerId(std::string peerId) { m_gamePeerId = std::move(peerId); }
    int internalState() const { return m_internalState; }
    void setInternalState(int state) { m_internalState = state; }
    bool isServer() const { return m_isServer; }
    bool isPickerShown() const { return m_picker != nullptr; }

private:
    void dismissPicker();

    PickerFactory m_makePicker;
    std::unique_ptr<PeerPicker> m_picker;
    std::shared_ptr<PeerToPeerSession> m_gameSession;
    std::string m_gamePeerId;
    int m_internalState = kPickerShown;
    bool m_isServer = false;
};
