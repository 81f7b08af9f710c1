#pragma once

#include <cstdint>

namespace swfplayer
{

struct FilterRecord;

/// A rectangle of pixels in memory that someone else owns.
struct ImageView
{
    uint8_t* data = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;          ///< bytes from one row to the next
    int bytesPerPixel = 1;  ///< 4 for RGBA, 1 for alpha

    uint8_t* at(int column, int row) const { return data + (y + row) * pitch + (x + column) * bytesPerPixel; }
};

/// Both views have the same size and format.
struct FilterJob
{
    const FilterRecord* filter = nullptr;
    ImageView source;
    ImageView destination;
};

/// Filters on the CPU: a drop shadow copies, a blur blurs, a glow gives an empty picture. The views may change places
/// and both pictures may be overwritten; the result is what `job.destination` shows afterwards.
void applyFilter(FilterJob& job);

void copyImage(const ImageView& from, const ImageView& to);

}  // namespace swfplayer
