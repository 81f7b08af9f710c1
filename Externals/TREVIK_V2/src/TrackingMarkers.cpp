#include "trevik/TrackingManager.h"

#include "trevik/TrevikEventWrapper.h"

#include <cstdio>

namespace trevik
{
namespace
{

constexpr const char* kMarkersFile = "tracking_markers.dat";
constexpr int kLogSuccess = 12;

/// "tracking_markers.dat", 21 bytes, little-endian:
///
/// | offset | size | field                                            |
/// |--------|------|--------------------------------------------------|
/// | 0      | 4    | token: the last event token handed out           |
/// | 4      | 1    | pM: 1 when the last session ended cleanly        |
/// | 5      | 4    | gt: game time, ms, over all runs                 |
/// | 9      | 4    | l_So: confirmed-sent offset of "r_ev.dat"        |
/// | 13     | 4    | l_Ro: read offset of "r_ev.dat"                  |
/// | 17     | 4    | l_So again; readers ignore it                    |
constexpr size_t kMarkersSize = 21;

void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

int32_t TrackingManager::NextToken()
{
    bool wrapped = false;
    int32_t token = 0;
    {
        std::lock_guard hold(m_tokenMutex);
        if (static_cast<uint32_t>(m_token) == UINT32_MAX)
        {
            m_token = 1;
            wrapped = true;
        }
        else
            m_token = static_cast<int32_t>(static_cast<uint32_t>(m_token) + 1u);
        token = m_token;
    }
    SaveMarkers();
    if (wrapped)
        ReportError(ErrorCode::TokenWrapped, 1, "%s", "");
    return token;
}

int TrackingManager::SaveMarkers()
{
    std::lock_guard hold(m_markersMutex);
    if (m_markersFile && std::fseek(m_markersFile, 0, SEEK_SET) != 0)
    {
        std::fclose(m_markersFile);
        m_markersFile = nullptr;
    }
    if (!m_markersFile)
    {
        const std::string path = GetFilePath(kMarkersFile);
        m_markersFile = std::fopen(path.c_str(), "wb");
        if (!m_markersFile)
        {
            ReportError(ErrorCode::MarkersOpen, -1, "f:%.128s", path.c_str());
            return -101;
        }
    }
    uint8_t record[kMarkersSize] = {};
    {
        std::lock_guard holdToken(m_tokenMutex);
        Put32(record, static_cast<uint32_t>(m_token));
    }
    record[4] = m_cleanEnd ? 1 : 0;
    Put32(record + 5, static_cast<uint32_t>(m_time.gameTimeMs));
    Put32(record + 9, l_So);
    Put32(record + 13, l_Ro);
    Put32(record + 17, l_So);
    if (std::fwrite(record, 1, kMarkersSize, m_markersFile) != kMarkersSize || std::fflush(m_markersFile) != 0)
        ReportError(ErrorCode::MarkersWrite, -1, "%s", "");
    return 0;
}

int TrackingManager::LoadMarkers()
{
    std::FILE* file = std::fopen(GetFilePath(kMarkersFile).c_str(), "rb");
    if (!file)
        return -100;
    uint8_t record[kMarkersSize] = {};
    const size_t got = std::fread(record, 1, kMarkersSize, file);
    std::fclose(file);
    if (got < 4)
    {
        ReportError(ErrorCode::MarkersRead, 1, "LEI");
        return -101;
    }
    {
        std::lock_guard hold(m_tokenMutex);
        m_token = static_cast<int32_t>(Get32(record));
    }
    m_wrapper->m_token = m_token;
    if (got < 5)
        return -102;
    m_cleanEnd = record[4] != 0;
    if (got < 9)
        return -103;
    m_time.gameTimeMs = Get32(record + 5);
    if (got < 13)
    {
        ReportError(ErrorCode::MarkersRead, 1, "PID");
        m_syncNeeded = true;
        return -101;
    }
    l_So = Get32(record + 9);
    if (got < 17)
    {
        ReportError(ErrorCode::MarkersRead, 1, "LRO");
        m_syncNeeded = true;
        return -101;
    }
    l_Ro = Get32(record + 13);
    Log(kLogSuccess, "[TM]Loaded markers: token(%u), pM(%d), gt(%u), l_Ro(%u), l_So(%u).",
        static_cast<uint32_t>(m_token), m_cleanEnd ? 1 : 0, static_cast<uint32_t>(m_time.gameTimeMs), l_Ro, l_So);
    if (l_Ro != l_So)
        m_syncNeeded = true;
    return 0;
}

}  // namespace trevik
