/*
 * Counts the users of libcurl under one mutex, so that threads cannot race its global set-up and
 * cleanup.
 */
#include "CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace cvwebtools
{
namespace
{

std::mutex g_mutex;
int g_users = 0;
bool g_initialised = false;

}  // namespace

CurlGlobal::CurlGlobal()
{
    std::lock_guard lock(g_mutex);
    // After a failure, later shares copy it; a new attempt needs the count back at zero.
    if (g_users++ == 0)
        g_initialised = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    m_ready = g_initialised;
}

CurlGlobal::~CurlGlobal()
{
    std::lock_guard lock(g_mutex);
    if (--g_users == 0 && g_initialised)
    {
        curl_global_cleanup();
        g_initialised = false;
    }
}

}  // namespace cvwebtools
