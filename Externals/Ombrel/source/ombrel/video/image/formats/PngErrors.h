#pragma once

#include "ombrel/Log.h"

#include <png.h>

namespace ombrel::video
{

[[noreturn]] inline void onPngError(png_structp png, png_const_charp message)
{
    logWithHint("PNG FATAL ERROR", message, ELL_ERROR);
    png_longjmp(png, 1);
}

/// Runs calls into libpng; false when one fails. A failure jumps out of `calls`, so that must own nothing.
template <class Calls>
bool tryPng(png_structp png, const Calls& calls)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    calls();
    return true;
}

}  // namespace ombrel::video
