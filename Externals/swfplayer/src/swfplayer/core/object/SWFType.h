/*
 * Gives object classes numeric type ids and a checked downcast that needs no compiler type
 * information. A class publishes its id as `kType` and answers for itself and its bases through
 * `is`; `objectCast` relies on both.
 */
#pragma once

#include <cstdint>

namespace swfplayer
{

/// What `is` answers. An object answers its own id and those of its bases.
enum class SWFType : uint8_t
{
    // The underlying type is a byte, so ids must stay below 256, and two classes that share one
    // could be cast to each other.
    Object = 0,
    Character = 1,
    MovieClip = 2,
    GenericCharacter = 3,
    DisplayObjectContainer = 4,
    Function = 5,
    NativeFunction = 6,
    ScriptFunction = 7,
    As3Function = 8,
    LoadedMovie = 11,
    MovieDefinition = 12,
    CharacterDefinition = 13,
    SpriteDefinition = 14,
    VideoStreamDefinition = 15,
    SoundSample = 16,
    Video = 17,
    Key = 18,
    Array = 19,
    Color = 20,
    Sound = 21,
    Font = 22,
    DrawingCanvas = 23,
    Stage = 24,
    Selection = 27,
    Point = 28,
    Matrix = 29,
    Transform = 30,
    ColorTransform = 31,
    NetConnection = 32,
    LocalConnection = 33,
    ListenerList = 34,
    Date = 35,
    TextField = 36,
    BitmapCharacter = 37,
    TextFormat = 39,
    StyleSheet = 40,
    MovieClipLoader = 41,
    Timer = 42,
    Class = 44,
    Package = 46,
    Error = 47,
    Graphics = 48,
    FrameLabel = 49,
    Event = 50,
    MouseEvent = 51,
    KeyboardEvent = 52,
    TimerEvent = 53,
    NetStatusEvent = 54,
    FocusEvent = 55,
    EventDispatcher = 56,
    ScriptScope = 58,
    Loader = 59,
    LoaderInfo = 60,
    URLRequest = 61,
    Rectangle = 62,
    Bitmap = 63,
    BitmapData = 64,
    BitmapFilter = 65,
    Model3D = 66,
    ParticleSystem = 67,
    Model3DEvent = 68,
    ButtonDefinition = 69
};

/// The object as a `T` when it answers `T::kType`; otherwise, and for null, null.
template <class T, class From>
T* objectCast(From* object)
{
    // The cast itself checks nothing, so `is` must answer truthfully. A class without its own
    // `kType` inherits its base's, and a cast to it would accept any object of that base.
    return object && object->is(T::kType) ? static_cast<T*>(object) : nullptr;
}

}  // namespace swfplayer
