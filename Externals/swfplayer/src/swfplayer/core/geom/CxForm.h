#pragma once

#include "swfplayer/core/geom/RGBA.h"

namespace swfplayer
{

class Stream;

/// A colour transform: each channel c becomes c * multiply + add. Results that are not finite are stored as 0.
struct CxForm
{
    struct Terms
    {
        float multiply = 1.0f;
        float add = 0.0f;  ///< in colour units, 0 to 255

        bool operator==(const Terms&) const = default;
    };

    Terms r;
    Terms g;
    Terms b;
    Terms a;

    static const CxForm identity;

    /// Reads a CXFORM record.
    void readRGB(Stream& in);

    /// Reads a CXFORMWITHALPHA record.
    void readRGBA(Stream& in);

    /// `other` applies first.
    void concatenate(const CxForm& other);

    RGBA transform(RGBA colour) const;

    /// Limits the multiply terms to 0..1 and the add terms to -255..255.
    void clamp();

    bool operator==(const CxForm&) const = default;
};

inline constexpr CxForm CxForm::identity{};

}  // namespace swfplayer
