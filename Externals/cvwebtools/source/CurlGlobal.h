#pragma once

namespace cvwebtools
{

/// One share of libcurl's global initialisation, counted across every instance of the process: the first share
/// initialises libcurl, the last one cleans it up. OpenSSL 3 locks for itself, so no locking callbacks are set.
class CurlGlobal
{
public:
    CurlGlobal();
    ~CurlGlobal();
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    /// False when libcurl's initialisation failed; the share is still counted.
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};

}  // namespace cvwebtools
