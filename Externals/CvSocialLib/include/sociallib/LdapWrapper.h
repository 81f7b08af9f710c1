#pragma once

#include "sociallib/FixedAnswersSNSWrapper.h"

namespace sociallib
{

/// A test network (3) that signs in and out at once and answers every read with made-up data. Its session token is
/// a placeholder: it belongs in test configurations only.
class LdapWrapper : public FixedAnswersSNSWrapper
{
public:
    static const std::string kPlaceholderAccount;
    static const std::string kPlaceholderSessionToken;
    static const std::string kPlaceholderName;  ///< "<your name>"

    LdapWrapper();

    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    bool isLoggedIn() override;
    std::string getSessionToken() override;

private:
    int32_t m_loggedIn = 0;  ///< 1 from a log-in to the next log-out
};

}  // namespace sociallib
