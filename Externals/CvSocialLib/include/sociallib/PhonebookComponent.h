#pragma once

#include "sociallib/AddressBookClient.h"
#include "sociallib/SNSRequestState.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sociallib
{

/// What the two address-book networks share: the read of the address book into a map of contact ids to display
/// names (unique within one read), and the friends, user-data and user-names answers from it.
class PhonebookComponent
{
public:
    virtual ~PhonebookComponent() = default;

    void queryPhonebook();
    void getFriends();
    void getUserData(const std::vector<std::string>& ids);
    void getUserNames(const std::vector<std::string>& ids);

    /// Contact id → display name, in byte order of the ids: the order of the friends list.
    const std::map<std::string, std::string>& idToNameMap() const { return m_idToNameMap; }

protected:
    PhonebookComponent(int32_t network, const char* label);
    /// The ids of a person on this network.
    virtual std::vector<std::string> idsOf(const AddressBookPerson& person) const = 0;
    void failCurrent(const std::string& text) const;
    SNSRequestState* currentOfType(int32_t type) const;

    std::set<std::string> m_nameCheckSet;
    std::map<std::string, std::string> m_idToNameMap;
    std::string m_message;
    std::vector<std::string> m_toUids;

private:
    int32_t m_network = 0;
    const char* m_label = "";  ///< "Email" or "Number", in the read failures
};

/// The e-mail address book (network 8): a person's addresses that hold an at sign.
class EmailPhonebookiOSCVSocialLib : public PhonebookComponent
{
public:
    EmailPhonebookiOSCVSocialLib();
    static EmailPhonebookiOSCVSocialLib* current();

    /// Stores the invitation and shows the mail composer.
    void sendMessageTo(const std::string& message, const std::vector<std::string>& recipients,
                       const std::string& subject, bool isHtml);
    /// The composer's result, for the send request that showed it.
    static void mailComposeControllerDidFinishWithResult(SNSRequestState& request, int result);

    std::string m_subject;
    bool m_isHtml = false;

protected:
    std::vector<std::string> idsOf(const AddressBookPerson& person) const override;
};

/// The phone-number address book (network 9): every phone value of a person.
class NumberPhonebookiOSCVSocialLib : public PhonebookComponent
{
public:
    NumberPhonebookiOSCVSocialLib();
    static NumberPhonebookiOSCVSocialLib* current();

    void sendMessageTo(const std::string& message, const std::vector<std::string>& recipients);
    static void messageComposeViewControllerDidFinishWithResult(SNSRequestState& request, int result);

protected:
    std::vector<std::string> idsOf(const AddressBookPerson& person) const override;
};

void emailPhonebookInit();
void emailPhonebookGetFriends();
void emailPhonebookGetUserData(const std::vector<std::string>& ids);
void emailPhonebookGetUserNames(const std::vector<std::string>& ids);
void emailPhonebookSendMessage(const std::string& message, const std::vector<std::string>& recipients,
                               const std::string& subject, bool isHtml);
void numberPhonebookInit();
void numberPhonebookGetFriends();
void numberPhonebookGetUserData(const std::vector<std::string>& ids);
void numberPhonebookGetUserNames(const std::vector<std::string>& ids);
void numberPhonebookSendMessage(const std::string& message, const std::vector<std::string>& recipients);

}  // namespace sociallib
