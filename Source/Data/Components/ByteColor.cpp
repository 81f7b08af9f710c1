/*
 * Reads the four channels in the order Packed uses, lowest byte first.
 */
#include "Data/Components/ByteColor.h"

#include "Data/CBinaryStream.h"

void ByteColor::Load(CBinaryStream& stream)
{
    stream.Read(red, green, blue, alpha);
}
