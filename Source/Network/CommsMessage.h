#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The local-multiplayer messages. On the wire each is a type byte and its fields packed in order, little-endian;
/// the receiver gets the fields in these records.
namespace comms
{

inline constexpr size_t kMaxMessageBytes = 1011;
inline constexpr int kMessageTypeCount = 20;

/// Bytes on the wire of each type, type byte included; index 0 is no type.
inline constexpr std::array<size_t, kMessageTypeCount + 1> kWireSize = {0, 1, 9, 5, 21, 1, 49, 134, 5,  51, 6,
                                                                        5, 5, 5, 5, 9,  9, 22, 6,   25, 26};

enum MessageType : uint8_t
{
    kKeepAlive = 2,
    kReady = 12,
};

using Bytes6 = std::array<uint8_t, 6>;
using Bytes12 = std::array<uint8_t, 12>;
using Bytes20 = std::array<uint8_t, 20>;
using Bytes122 = std::array<uint8_t, 122>;

struct KeepAlive
{
    int32_t counter = 0;  ///< the sender's keep-alive passes
    int32_t value = 0;    ///< what the sender keeps for the receiver
};
struct Int1
{
    int32_t value = 0;
};
struct Int2
{
    int32_t a = 0;
    int32_t b = 0;
};
struct Block20
{
    Bytes20 bytes{};
};
struct Message6
{
    int32_t a = 0;
    Bytes20 b{};
    Bytes20 c{};
    int32_t d = 0;
};
struct Message7
{
    int32_t a = 0;
    Bytes6 b{};
    Bytes122 c{};
    uint8_t d = 0;
};
struct Message9
{
    int32_t a = 0;
    Bytes6 b{};
    Bytes20 c{};
    Bytes20 d{};
};
struct Message10
{
    int32_t a = 0;
    uint8_t b = 0;
};
struct Message17
{
    int32_t a = 0;
    uint8_t b = 0;
    int16_t c = 0;
    int16_t d = 0;
    int32_t e = 0;
    int32_t f = 0;
    int32_t g = 0;
};
struct Message18
{
    uint8_t a = 0;
    int32_t b = 0;
};
struct Message19
{
    alignas(4) Bytes12 a{};
    alignas(4) Bytes12 b{};
};
struct Message20
{
    uint8_t a = 0;
    alignas(4) Bytes12 b{};
    alignas(4) Bytes12 c{};
};

}  // namespace comms

/// Receives what the local-multiplayer session hands over, on the game thread. Messages without fields come with a
/// null record.
class CommsListener
{
public:
    virtual ~CommsListener() = default;
    virtual void OnPeerDisconnected(uint16_t /*peer*/) {}
    virtual void OnMessage1(uint16_t /*peer*/, const void* /*none*/) {}
    virtual void OnMessage2(uint16_t /*peer*/, const comms::KeepAlive* /*m*/) {}
    virtual void OnMessage3(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    virtual void OnMessage4(uint16_t /*peer*/, const comms::Block20* /*m*/) {}
    virtual void OnMessage5(uint16_t /*peer*/, const void* /*none*/) {}
    virtual void OnMessage6(uint16_t /*peer*/, const comms::Message6* /*m*/) {}
    virtual void OnMessage7(uint16_t /*peer*/, const comms::Message7* /*m*/) {}
    virtual void OnMessage8(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    virtual void OnMessage9(uint16_t /*peer*/, const comms::Message9* /*m*/) {}
    virtual void OnMessage10(uint16_t /*peer*/, const comms::Message10* /*m*/) {}
    virtual void OnMessage11(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    /// The ready value.
    virtual void OnMessage12(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    virtual void OnMessage13(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    virtual void OnMessage14(uint16_t /*peer*/, const comms::Int1* /*m*/) {}
    virtual void OnMessage15(uint16_t /*peer*/, const comms::Int2* /*m*/) {}
    virtual void OnMessage16(uint16_t /*peer*/, const comms::Int2* /*m*/) {}
    virtual void OnMessage17(uint16_t /*peer*/, const comms::Message17* /*m*/) {}
    virtual void OnMessage18(uint16_t /*peer*/, const comms::Message18* /*m*/) {}
    virtual void OnMessage19(uint16_t /*peer*/, const comms::Message19* /*m*/) {}
    virtual void OnMessage20(uint16_t /*peer*/, const comms::Message20* /*m*/) {}
};
