/*
 * Sets up the fields that bitmaps share and numbers each one from a counter incremented before
 * use, so the first gets 1.
 */
#include "swfplayer/render/BitmapInfo.h"

#include "swfplayer/render/BitmapDesc.h"

namespace swfplayer
{
namespace
{

uint32_t g_lastSerial = 0;

}

BitmapInfo::BitmapInfo(const BitmapDesc& desc)
    : m_kind(desc.kind), m_width(desc.width), m_height(desc.height), m_serial(++g_lastSerial), m_name(desc.name)
{
}

}  // namespace swfplayer
