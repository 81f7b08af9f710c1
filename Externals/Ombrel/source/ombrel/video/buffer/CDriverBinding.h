#pragma once

#include "ombrel/video/buffer/IBuffer.h"

namespace ombrel::video
{

class CVertexStreams;

/// Answers of the operations that provide vertex storage.
enum class E_VERTEX_STORAGE_RESULT : uint8_t
{
    Ready = 4,
    ReadyInPlace = 5,  ///< The streams point into the geometry that the binding has as its source.
    Failed = 8,
    Unsuitable = 9,  ///< The binding's buffer is too small, or laid out for other attributes.
    NoStorage = 16
};

/// Where vertex data made on the fly is kept.
enum class E_VERTEX_STORAGE : uint8_t
{
    Pool,    ///< Client memory that lasts until it is released, within the frame.
    Binding  ///< The buffer of a CDriverBinding that the caller keeps.
};

/// Geometry that holds a place for the vertices of a binding, such as a batch with a dynamic segment.
class IBindingSource
{
public:
    struct SLocation
    {
        const CVertexStreams* streams = nullptr;
        uint32_t firstVertex = 0;
    };

    virtual SLocation locateSegment(uint32_t segmentId) = 0;

protected:
    ~IBindingSource() = default;
};

/// Gives the streams of one caller a shared, interleaved vertex buffer.
/// Attribute masks name only attributes that have a stream in the set.
class CDriverBinding
{
public:
    explicit CDriverBinding(IVideoDriver* driver) : m_driver(driver) {}

    /// Creates or grows the buffer and points the streams of the mask into it.
    E_VERTEX_STORAGE_RESULT allocate(uint32_t vertexCount, uint32_t attributeMask, CVertexStreams& streams,
                                     E_BUFFER_USAGE usage, uint8_t hostBufferCount, bool wantClientCopy);

    /// Points the streams at the buffer as it is.
    E_VERTEX_STORAGE_RESULT reuse(uint32_t vertexCount, uint32_t attributeMask, CVertexStreams& streams);

    /// Detaches the streams of the mask and empties the buffer they had.
    void release(CVertexStreams* streams, uint32_t attributeMask);

    /// Drops the buffer.
    void reset();

    /// From now on the vertices are written straight into that segment of the source, which must outlive the link.
    void setSource(IBindingSource* source, uint32_t segmentId);
    IBindingSource* getSource() const { return m_source; }
    uint32_t getSegmentId() const { return m_segmentId; }

private:
    IVideoDriver* m_driver;
    boost::intrusive_ptr<IBuffer> m_buffer;
    uint32_t m_vertexCapacity = 0;
    uint32_t m_attributeMask = 0;
    IBindingSource* m_source = nullptr;
    uint32_t m_segmentId = 0;
};

/// Packs the streams of the mask one after another and returns the vertex size in bytes.
uint16_t computeStreamLayout(CVertexStreams& streams, uint32_t attributeMask);

/// Gives the streams of the mask the buffer and the stride, and moves their offsets by `baseOffset`.
void assignStreamBuffer(CVertexStreams& streams, uint32_t attributeMask, const boost::intrusive_ptr<IBuffer>& buffer,
                        uint16_t stride, uint32_t baseOffset = 0);

/// Detaches the streams of the mask and returns the buffer that the first of them had.
boost::intrusive_ptr<IBuffer> takeStreamBuffer(CVertexStreams& streams, uint32_t attributeMask);

}  // namespace ombrel::video
