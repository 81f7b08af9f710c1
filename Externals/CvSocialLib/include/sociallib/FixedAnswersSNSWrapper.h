#pragma once

#include "sociallib/SNSWrapperBase.h"

#include <string>

namespace sociallib
{

/// A stand-in network that answers at once with made-up data: the test network and the Ldap one, which differ
/// only in the texts below and in how they are signed in.
class FixedAnswersSNSWrapper : public SNSWrapperBase
{
public:
    struct Answers
    {
        int32_t network = 0;        ///< `ClientSNSEnum` that its initialisation marks started
        std::string uid;            ///< the user id and, unless `name` is set, the name
        std::string name;           ///< the user's name
        std::string friendsPrefix;  ///< before each made-up friend id: "" or "ldap_"
    };

    explicit FixedAnswersSNSWrapper(Answers answers) : m_answers(std::move(answers)) {}

    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    /// Reads the filter and the (unused) id list; four playing ids for 0, four not playing for 1, all eight else.
    void getFriends(SNSRequestState& state) override;
    /// Reads the id list; one made-up user per id, the first of a repeated id kept.
    void getUserData(SNSRequestState& state) override;
    /// Reads the id list; "name_" + id for each.
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;  ///< "TesterMan.png"
    void getAppId(SNSRequestState& state) override;   ///< "TestAppID"
    void likeApplication(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;

private:
    Answers m_answers;
};

}  // namespace sociallib
