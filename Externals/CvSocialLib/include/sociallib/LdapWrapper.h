#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// A test network (3) that signs in and out at once and answers every read with made-up data. Its session token is
/// a placeholder: it belongs in test configurations only.
class LdapWrapper : public SNSWrapperBase
{
public:
    static const std::string kPlaceholderAccount;
    static const std::string kPlaceholderSessionToken;
    static const std::string kPlaceholderName;  ///< "<your name>"

    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void likeApplication(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    bool isLoggedIn() override;
    std::string getSessionToken() override;

private:
    int32_t m_loggedIn = 0;  ///< 1 from a log-in to the next log-out
};

}  // namespace sociallib
