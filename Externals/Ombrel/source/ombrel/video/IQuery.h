#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>

namespace ombrel::video
{

enum class E_QUERY_TYPE : uint8_t
{
    SamplesPassed = 1,
    AnySamplesPassed,
    AnySamplesPassedConservative,
    PrimitivesGenerated,
    PrimitivesWritten,
    TimeElapsed
};

/// A measurement that the GPU takes of the draws between the driver's beginQueryImpl and endQueryImpl.
class IQuery : public IReferenceCounted
{
public:
    E_QUERY_TYPE getType() const { return m_type; }

    /// Waits for the GPU when the result is not available yet.
    virtual uint32_t getResultImpl() = 0;
    virtual bool isResultAvailableImpl() = 0;

protected:
    explicit IQuery(E_QUERY_TYPE type) : m_type(type) {}

private:
    E_QUERY_TYPE m_type;
};

}  // namespace ombrel::video
