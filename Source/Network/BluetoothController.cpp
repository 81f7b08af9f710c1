/*
 * Follows one peer-to-peer connection from the picker to its end. startConnection stores this
 * side's role and shows the picker, whose delegate calls either cancel or hand over a session;
 * from then on the session reports state changes and data to this object. Every step records its
 * outcome in m_internalState, and received bytes go to the callback that startConnection made.
 */
#include "Network/BluetoothController.h"

#include <string_view>

std::shared_ptr<void> g_peerPickerRetainedObject;

namespace
{

/// The last six characters of a peer's display name say which role the other side took.
constexpr std::string_view kServerRole = "Server";
constexpr std::string_view kClientRole = "Client";

std::unique_ptr<BluetoothCallback> g_callback;

bool EndsWithRole(const std::string& name, std::string_view role)
{
    // The size test must come first: for a shorter name the subtraction would wrap around and
    // substr would throw.
    return name.size() >= role.size() && std::string_view(name).substr(name.size() - role.size()) == role;
}

}  // namespace

int BluetoothCallback::ReceiveDataCallback(std::span<const uint8_t> /*data*/)
{
    return 1;
}

BluetoothCallback* GetBluetoothCallback()
{
    return g_callback.get();
}

BluetoothController::~BluetoothController()
{
    dismissPicker();
    // The session is shared and may outlive this object, so its delegate and data handler must be
    // cleared before the reference goes.
    invalidateSession(m_gameSession.get());
    m_gameSession.reset();
    m_gamePeerId.clear();
}

void BluetoothController::startConnection(bool isServer)
{
    m_gameSession.reset();
    m_gamePeerId.clear();
    m_isServer = isServer;
    // Replaces any earlier callback, so a pointer taken from GetBluetoothCallback before this call
    // is no longer valid.
    g_callback = std::make_unique<BluetoothCallback>();
    startPicker();
}

void BluetoothController::startPicker()
{
    m_internalState = kPickerShown;
    dismissPicker();
    m_picker = m_makePicker ? m_makePicker() : nullptr;
    // Without a factory, or when it gives no picker, the state stays kPickerShown although
    // isPickerShown() is false.
    if (!m_picker)
        return;
    m_picker->setDelegate(this);
    m_picker->setConnectionTypesMask(PeerPicker::kConnectionTypeNearby);
    m_picker->show();
}

void BluetoothController::dismissPicker()
{
    if (!m_picker)
        return;
    // Detached first, so that the picker cannot call back while it is being destroyed.
    m_picker->setDelegate(nullptr);
    m_picker.reset();
}

void BluetoothController::peerPickerControllerDidCancel(PeerPicker& /*picker*/)
{
    dismissPicker();
    if (m_gameSession)
    {
        invalidateSession(m_gameSession.get());
        m_gameSession.reset();
    }
    // Set last, so that it replaces kPeerDisconnected should the disconnect above have been
    // reported.
    m_internalState = kPickerCancelled;
}

std::shared_ptr<PeerToPeerSession> BluetoothController::peerPickerControllerSessionForConnectionType(
    PeerPicker& /*picker*/, int /*connectionType*/)
{
    // Offers no session of its own; the one to use arrives with
    // peerPickerControllerDidConnectPeer.
    return nullptr;
}

void BluetoothController::peerPickerControllerDidConnectPeer(PeerPicker& /*picker*/, const std::string& peerId,
                                                             std::shared_ptr<PeerToPeerSession> session)
{
    m_gamePeerId = peerId;
    m_gameSession = std::move(session);
    if (m_gameSession)
    {
        m_gameSession->setDelegate(this);
        m_gameSession->setDataReceiveHandler(this);
    }
    if (m_picker)
    {
        m_picker->dismiss();
        dismissPicker();
    }
    m_internalState = kConnected;

    const std::string name = m_gameSession ? m_gameSession->displayNameForPeer(peerId) : std::string();
    // A server that meets a peer named "Lobby Server" ends in kSameRole. A name with neither
    // ending, or the empty name used without a session, leaves kConnected.
    if ((EndsWithRole(name, kServerRole) && m_isServer) || (EndsWithRole(name, kClientRole) && !m_isServer))
        m_internalState = kSameRole;
}

void BluetoothController::sessionPeerDidChangeState(PeerToPeerSession& /*session*/, const std::string& /*peerId*/,
                                                    PeerState state)
{
    // A disconnect is ignored while the picker is up; afterwards it replaces whatever state was
    // reached.
    if (m_internalState != kPickerShown && state == PeerState::Disconnected)
        m_internalState = kPeerDisconnected;
}

void BluetoothController::receiveData(std::span<const uint8_t> data, const std::string& /*peerId*/,
                                      PeerToPeerSession& /*session*/)
{
    if (g_callback)
        g_callback->ReceiveDataCallback(data);
}

void BluetoothController::sendNetworkPacket(PeerToPeerSession& session, std::span<const uint8_t> data, int reliable)
{
    // Only the value 1 asks for reliable delivery; any other number sends unreliably.
    session.sendData(data, m_gamePeerId, reliable == 1);
}

int BluetoothController::sendData(std::span<const uint8_t> data)
{
    if (m_gameSession)
        sendNetworkPacket(*m_gameSession, data, 0);
    return 1;
}

void BluetoothController::invalidateSession(PeerToPeerSession* session)
{
    if (!session)
        return;
    session->disconnectFromAllPeers();
    session->setAvailable(false);
    session->setDataReceiveHandler(nullptr);
    session->setDelegate(nullptr);
}
