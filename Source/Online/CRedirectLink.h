#pragma once

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlResponse.h"

#include <string>

/// One "hit" of the redirect server: a GET whose query template is filled with the game's identity and the
/// device's identifiers. The reply is not used.
class CRedirectLink
{
public:
    CRedirectLink() = default;
    virtual ~CRedirectLink();
    CRedirectLink(const CRedirectLink&) = delete;
    CRedirectLink& operator=(const CRedirectLink&) = delete;

    /// The Facebook link of the redirect host that `SPEEDHALL_REDIRECT_HOST` names; its replies are taken.
    void initFacebookLink();
    /// The address and the template of the online configuration. Only an `https` address is used.
    void setLink(const std::string& url, const std::string& query);
    /// Replaces the placeholders, once: only a template that still holds "SOURCEGAMECODE" is filled.
    void fillTemplate();
    void send();
    /// Takes the reply of a finished hit.
    void update();
    void onReply(cvwebtools::UrlResponse response);

    bool isSending() const { return m_sending; }
    const std::string& getQuery() const { return m_query; }

private:
    bool m_active = false;
    bool m_sending = false;
    std::string m_baseUrl;
    std::string m_query;
    // The web tools come first, so that the handles are released before them.
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    cvwebtools::UrlRequest m_request;
};
