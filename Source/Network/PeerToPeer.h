#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

/// The phone's own way of joining two nearby devices: a picker that lists them and connects one, and the session that
/// then carries data between the two. The desktop offers neither; these are the shapes that the game talks to.

class PeerToPeerSession;

/// Receives what a peer-to-peer session reports.
class PeerToPeerSessionDelegate
{
public:
    /// The states that a session reports for a peer.
    enum class PeerState : int
    {
        Available = 0,
        Unavailable = 1,
        Connected = 2,
        Disconnected = 3,
        Connecting = 4,
    };

    virtual void sessionPeerDidChangeState(PeerToPeerSession& session, const std::string& peerId, PeerState state) = 0;
    virtual void receiveData(std::span<const uint8_t> data, const std::string& peerId, PeerToPeerSession& session) = 0;

protected:
    ~PeerToPeerSessionDelegate() = default;
};

/// A connection to the nearby devices that a picker found.
class PeerToPeerSession
{
public:
    virtual ~PeerToPeerSession() = default;
    virtual std::string displayNameForPeer(const std::string& peerId) const = 0;
    /// Errors are the session's own; nothing is reported back.
    virtual void sendData(std::span<const uint8_t> data, const std::string& peerId, bool reliable) = 0;
    virtual void disconnectFromAllPeers() = 0;
    virtual void setAvailable(bool available) = 0;
    /// Null clears; the delegate must outlive the session or clear itself.
    virtual void setDelegate(PeerToPeerSessionDelegate* delegate) = 0;
    virtual void setDataReceiveHandler(PeerToPeerSessionDelegate* handler) = 0;
};

class PeerPicker;

/// Receives what a picker reports.
class PeerPickerDelegate
{
public:
    virtual void peerPickerControllerDidCancel(PeerPicker& picker) = 0;
    /// Null lets the picker make the session itself.
    virtual std::shared_ptr<PeerToPeerSession> peerPickerControllerSessionForConnectionType(PeerPicker& picker,
                                                                                            int connectionType) = 0;
    virtual void peerPickerControllerDidConnectPeer(PeerPicker& picker, const std::string& peerId,
                                                    std::shared_ptr<PeerToPeerSession> session) = 0;

protected:
    ~PeerPickerDelegate() = default;
};

/// The system's list of nearby devices, shown over the game.
class PeerPicker
{
public:
    /// Nearby devices only, not those on the internet.
    static constexpr int kConnectionTypeNearby = 2;

    virtual ~PeerPicker() = default;
    virtual void setConnectionTypesMask(int mask) = 0;
    /// Null clears.
    virtual void setDelegate(PeerPickerDelegate* delegate) = 0;
    virtual void show() = 0;
    virtual void dismiss() = 0;
};
