#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The slots that both address-book networks serve; the rest are not supported.
class PhonebookSNSWrapper : public SNSWrapperBase
{
public:
    void getUid(SNSRequestState& state) override { requestNotSupported(state); }
    void getName(SNSRequestState& state) override { requestNotSupported(state); }
    void getAppId(SNSRequestState& state) override { requestNotSupported(state); }
    void likeApplication(SNSRequestState& state) override { requestNotSupported(state); }
    void postMessageToWall(SNSRequestState& state) override { requestNotSupported(state); }
    void postMessageToWallWithoutDialog(SNSRequestState& state) override { requestNotSupported(state); }
    void login(SNSRequestState& state) override { requestNotSupported(state); }
    void logout(SNSRequestState& state) override { requestNotSupported(state); }
    /// No log-in: always signed in.
    bool isLoggedIn() override { return true; }

protected:
    /// Reads the invitation: message, recipients, subject, HTML flag, and an int that is ignored.
    struct Invitation
    {
        std::string message;
        std::vector<std::string> recipients;
        std::string subject;
        bool isHtml = false;
    };
    static Invitation readInvitation(SNSRequestState& state);
    static std::vector<std::string> readIds(SNSRequestState& state);
};

/// Network 8: the address book's e-mail addresses, and invitations by mail.
class EmailPhonebookSNSWrapper : public PhonebookSNSWrapper
{
public:
    void init(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void sendMessageToContacts(SNSRequestState& state) override;
};

/// Network 9: the address book's phone numbers, and invitations by text message.
class NumberPhonebookSNSWrapper : public PhonebookSNSWrapper
{
public:
    void init(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void sendMessageToContacts(SNSRequestState& state) override;
};

}  // namespace sociallib
