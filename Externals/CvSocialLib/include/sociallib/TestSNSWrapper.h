#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The test network (2): answers a handful of requests at once with fixed data, and is always signed in.
class TestSNSWrapper : public SNSWrapperBase
{
public:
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
};

/// The fixed answers that the test and Ldap networks share; `prefix` is "" or "ldap_".
namespace fixedanswers
{
/// Reads the filter and the (unused) id list; four playing ids for 0, four not playing for 1, all eight else.
void answerFriends(SNSRequestState& state, const std::string& prefix);
/// Reads the id list; one made-up user per id, the first of a repeated id kept.
void answerUserData(SNSRequestState& state);
/// Reads the id list; "name_" + id for each.
void answerUserNames(SNSRequestState& state);
/// `resultString` = text, done.
void answerText(SNSRequestState& state, const std::string& text);
}  // namespace fixedanswers

}  // namespace sociallib
