/*
 * Fills the built-in components from a data stream, with one call to Read for each record. Read
 * takes its arguments from left to right, so their order is the layout of the file, and the type
 * of a field decides how many bytes it takes. Swapping two arguments or changing a field's type
 * can therefore garble what is read after it. Failure is not reported here; the caller has to ask
 * the stream.
 */
#include "Data/Components/BuiltinComponents.h"

#include "Data/CBinaryStream.h"

void BoxFace::Load(CBinaryStream& stream)
{
    stream.Read(m_value, m_color);
}

void CComponentBuiltinBox::Load(CBinaryStream& stream)
{
    stream.Read(m_size, m_faces);
}

void CComponentBuiltinCollisionBox::Load(CBinaryStream& stream)
{
    stream.Read(m_size, m_value1, m_value2, m_value3, m_value4, m_value5, m_value6, m_value7);
}

void CComponentBuiltinCylinder::Load(CBinaryStream& stream)
{
    // Values and colours alternate at first and then come in groups, so the order cannot be told
    // from the names.
    stream.Read(m_float1, m_float2, m_flag, m_value1, m_color1, m_value2, m_color2, m_value3, m_value4, m_value5,
                m_color3, m_color4);
}

void CComponentBuiltinPlane::Load(CBinaryStream& stream)
{
    stream.Read(m_float1, m_float2, m_value, m_color);
}

void CComponentBuiltinCollisionPlane::Load(CBinaryStream& stream)
{
    stream.Read(m_float1, m_float2, m_value1, m_value2);
}

void CContainerCoverPoint::Load(CBinaryStream& stream)
{
    stream.Read(m_float1, m_float2, m_float3, m_float4, m_float5, m_float6, m_flag1, m_flag2, m_flag3, m_flag4);
}

void CComponentBuiltinCover::Load(CBinaryStream& stream)
{
    stream.Read(m_points);
}

void CComponentBuiltinEffect::Load(CBinaryStream& stream)
{
    stream.Read(m_string1, m_value, m_string2, m_flag1, m_flag2);
}

void CComponentBuiltinGroup::Load(CBinaryStream& stream)
{
    stream.Read(m_flag1, m_flag2);
}

void CComponentBuiltinIrradianceVolume::Load(CBinaryStream& stream)
{
    stream.Read(m_float1, m_float2, m_float3);
}

void CComponentBuiltinSkyBox::Load(CBinaryStream& stream)
{
    stream.Read(m_name);
}

void CComponentBuiltinTerrain::Load(CBinaryStream& stream)
{
    // m_float stands between the numbered values and the name.
    stream.Read(m_value1, m_value2, m_value3, m_value4, m_float, m_name);
}
