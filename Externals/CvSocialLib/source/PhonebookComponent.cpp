/*
 * Answers friend, name, user data and send requests for the email and number phonebooks from the
 * device's address book. queryPhonebook reads the contacts through the installed AddressBookClient
 * and maps each id to a unique display name; getFriends repeats that read, while getUserData and
 * getUserNames use the map as it stands. The free functions at the end forward to one instance per
 * network and do nothing until its init function has created it. Sending opens a composer, whose
 * result arrives later and is routed back to its request by id.
 */
#include "sociallib/PhonebookComponent.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"

#include <algorithm>
#include <mutex>

namespace sociallib
{

namespace
{

// Guards s_client alone; s_email and s_number are used without it.
std::mutex s_clientMutex;
std::shared_ptr<AddressBookClient> s_client;
std::unique_ptr<EmailPhonebookiOSCVSocialLib> s_email;
std::unique_ptr<NumberPhonebookiOSCVSocialLib> s_number;

/// First name, then a blank and the last name; the first id when both are empty.
std::string DisplayName(const AddressBookPerson& person, const std::string& firstId)
{
    std::string name = person.firstName;
    if (!person.lastName.empty())
        name += (name.empty() ? "" : " ") + person.lastName;
    return name.empty() ? firstId : name;
}

/// Hands a composer's result to the send request `requestId` on the library's thread.
void CompleteLater(int32_t requestId, std::function<void(SNSRequestState&)> completion)
{
    // With no facade instance there is nowhere to deliver the result, so it is dropped.
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postCompletion(requestId, std::move(completion));
}

}  // namespace

void setAddressBookClient(std::shared_ptr<AddressBookClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<AddressBookClient> getAddressBookClient()
{
    std::lock_guard lock(s_clientMutex);
    // The caller gets its own shared reference, so the client stays alive through a call even if
    // setAddressBookClient replaces it meanwhile.
    return s_client;
}

bool canSendMail()
{
    const auto client = getAddressBookClient();
    // Also false when no client has been installed.
    return client && client->canSendMail();
}

bool canSendSMS()
{
    const auto client = getAddressBookClient();
    return client && client->canSendText();
}

PhonebookComponent::PhonebookComponent(int32_t network, const char* label) : m_network(network), m_label(label) {}

// Gives the active request only if it belongs to this component's network and has the given type.
// On null the callers return without writing results into a request of another kind.
SNSRequestState* PhonebookComponent::currentOfType(int32_t type) const
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    return facade->isCurrentActiveRequest(m_network, type) ? facade->getCurrentActiveRequestState() : nullptr;
}

// Takes whichever request is active without checking its type, because queryPhonebook runs both
// during init and during a friends request.
void PhonebookComponent::failCurrent(const std::string& text) const
{
    if (SNSRequestState* current = ClientSNSInterface::getInstance()->getCurrentActiveRequestState())
        current->fail(text);
}

void PhonebookComponent::queryPhonebook()
{
    // Cleared before the read, so a failed read leaves no names from an earlier one behind.
    m_nameCheckSet.clear();
    m_idToNameMap.clear();
    const std::shared_ptr<AddressBookClient> client = getAddressBookClient();
    // A missing client is handled like a read that did not load.
    const AddressBookClient::Read read = client ? client->readPeople() : AddressBookClient::Read{false, {}};
    if (!read.loaded)
        return failCurrent(std::string(m_label) + " Phonebook iOS SNS Error: Phonebook didn't load!");
    // Tests whether there is a list at all; a list that is present but has no people passes and
    // simply leaves the map empty.
    if (!read.people)
        return failCurrent(std::string(m_label) + " Phonebook iOS SNS Error: Phonebook seems empty!");
    for (const AddressBookPerson& person : *read.people)
    {
        const std::vector<std::string> ids = idsOf(person);
        // A person without ids could never be looked up, and skipping here keeps them from using
        // up a display name.
        if (ids.empty())
            continue;
        const std::string base = DisplayName(person, ids.front());
        std::string name = base;
        // Three contacts called Ann become Ann, Ann(2) and Ann(3). Each candidate is checked
        // against all names taken so far, so if an earlier contact is literally named Ann(2), the
        // next duplicate of Ann moves on to Ann(3).
        for (int suffix = 2; m_nameCheckSet.contains(name); ++suffix)
            name = base + "(" + std::to_string(suffix) + ")";
        m_nameCheckSet.insert(name);
        // All ids of one person share the same name; if two people list the same id, the one read
        // later keeps it.
        for (const std::string& id : ids)
            m_idToNameMap[id] = name;
    }
}

void PhonebookComponent::getFriends()
{
    // Reads the address book again, so contacts changed since init are reflected in the list.
    queryPhonebook();
    SNSRequestState* request = currentOfType(SNS_REQUEST_TYPE_FRIENDS);
    if (!request)
        return;
    request->resultList.clear();
    request->getParamInt();
    const int32_t filter = request->readInt();
    const std::vector<std::string> listed = request->readStringList();
    const std::set<std::string> given(listed.begin(), listed.end());
    // Filter 0 keeps the ids found in the given list, 1 keeps those not in it, and other values
    // keep everything. With contacts a and b and a given list of a, filter 0 returns a, filter 1
    // returns b and filter 2 returns both.
    for (const auto& [id, name] : m_idToNameMap)
        if ((filter != 0 && filter != 1) || (filter == 0) == given.contains(id))
            request->resultList.push_back(id);
    request->finish();
}

// Works from the map left by the last queryPhonebook and does not read the address book itself.
void PhonebookComponent::getUserData(const std::vector<std::string>& ids)
{
    SNSRequestState* request = currentOfType(SNS_REQUEST_TYPE_USER_DATA);
    if (!request)
        return;
    request->resultUserData.clear();
    // Unknown ids are left out without failing the request, so the result can be smaller than the
    // list asked for. A repeated id keeps its first entry.
    for (const std::string& id : ids)
        if (const auto found = m_idToNameMap.find(id); found != m_idToNameMap.end())
            request->resultUserData.try_emplace(
                id, std::map<std::string, std::string>{{"id", id}, {"name", found->second}});
    request->finish();
}

void PhonebookComponent::getUserNames(const std::vector<std::string>& ids)
{
    SNSRequestState* request = currentOfType(SNS_REQUEST_TYPE_USER_NAMES);
    if (!request)
        return;
    request->resultNames.clear();
    // Follows the same rules as getUserData: unknown ids are skipped and repeats have no effect.
    for (const std::string& id : ids)
        if (const auto found = m_idToNameMap.find(id); found != m_idToNameMap.end())
            request->resultNames.try_emplace(id, found->second);
    request->finish();
}

EmailPhonebookiOSCVSocialLib::EmailPhonebookiOSCVSocialLib() : PhonebookComponent(CLIENT_SNS_EMAIL_PHONEBOOK, "Email")
{
}

EmailPhonebookiOSCVSocialLib* EmailPhonebookiOSCVSocialLib::current()
{
    // Null until emailPhonebookInit has run. The instance stays owned by s_email, so a pointer
    // obtained here is invalid after the next init.
    return s_email.get();
}

std::vector<std::string> EmailPhonebookiOSCVSocialLib::idsOf(const AddressBookPerson& person) const
{
    std::vector<std::string> ids;
    // The @ is the only thing checked; a person whose entries all lack one ends up with no ids and
    // is skipped by queryPhonebook.
    for (const std::string& email : person.emails)
        if (email.find('@') != std::string::npos)
            ids.push_back(email);
    return ids;
}

void EmailPhonebookiOSCVSocialLib::sendMessageTo(const std::string& message, const std::vector<std::string>& recipients,
                                                 const std::string& subject, bool isHtml)
{
    m_message = message;
    m_toUids = recipients;
    m_subject = subject;
    m_isHtml = isHtml;
    SNSRequestState* request = ClientSNSInterface::getInstance()->getCurrentActiveRequestState();
    const std::shared_ptr<AddressBookClient> client = getAddressBookClient();
    if (!request)
        return;
    // Checked before showsUserInterface is set, so a request that cannot open a composer fails
    // without being marked as showing one.
    if (!client || !client->canSendMail())
        return request->fail("EmailPhonebook iOS SNS Error: Device can't send mail!\n");
    request->showsUserInterface = true;
    // The callback captures the id instead of the request pointer, because the composer reports
    // back later, when the request may no longer exist.
    const int32_t id = request->id;
    client->presentMailComposer(m_message, m_isHtml, m_subject, m_toUids, [id](int result) {
        CompleteLater(id,
                      [result](SNSRequestState& state) { mailComposeControllerDidFinishWithResult(state, result); });
    });
}

// Runs as the completion posted by CompleteLater. Only MailSent finishes the request; cancelling
// counts as a failure, and the default case makes sure an unlisted code still ends it.
void EmailPhonebookiOSCVSocialLib::mailComposeControllerDidFinishWithResult(SNSRequestState& state, int result)
{
    SNSRequestState* request = &state;
    switch (result)
    {
    case AddressBookClient::MailSent: request->finish(); break;
    case AddressBookClient::MailFailed: request->fail("EmailPhonebook iOS SNS Error: Sending message Failed!\n"); break;
    case AddressBookClient::MailCancelled:
        request->fail("EmailPhonebook iOS SNS Error: User cancelled sending!\n");
        break;
    default: request->fail("EmailPhonebook iOS SNS Error: UNHANDLED CASE FOR mailComposeController!\n"); break;
    }
}

NumberPhonebookiOSCVSocialLib::NumberPhonebookiOSCVSocialLib()
    : PhonebookComponent(CLIENT_SNS_NUMBER_PHONEBOOK, "Number")
{
}

NumberPhonebookiOSCVSocialLib* NumberPhonebookiOSCVSocialLib::current()
{
    return s_number.get();
}

std::vector<std::string> NumberPhonebookiOSCVSocialLib::idsOf(const AddressBookPerson& person) const
{
    // Phone numbers are passed on as they are, with no filter like the one for emails.
    return person.phones;
}

void NumberPhonebookiOSCVSocialLib::sendMessageTo(const std::string& message,
                                                  const std::vector<std::string>& recipients)
{
    m_message = message;
    m_toUids = recipients;
    SNSRequestState* request = ClientSNSInterface::getInstance()->getCurrentActiveRequestState();
    const std::shared_ptr<AddressBookClient> client = getAddressBookClient();
    if (!request)
        return;
    if (!client || !client->canSendText())
        return request->fail("NumberPhonebook iOS SNS Error: Device doesn't support SMS messages!\n");
    request->showsUserInterface = true;
    // As with mail, only the id goes into the callback, so a late result never touches a stale
    // request pointer.
    const int32_t id = request->id;
    client->presentMessageComposer(m_message, m_toUids, [id](int result) {
        CompleteLater(
            id, [result](SNSRequestState& state) { messageComposeViewControllerDidFinishWithResult(state, result); });
    });
}

// Counterpart of the mail handler for the text message codes, with the same rule that anything but
// a sent message fails the request.
void NumberPhonebookiOSCVSocialLib::messageComposeViewControllerDidFinishWithResult(SNSRequestState& state, int result)
{
    SNSRequestState* request = &state;
    switch (result)
    {
    case AddressBookClient::MessageSent: request->finish(); break;
    case AddressBookClient::MessageFailed:
        request->fail("NumberPhonebook iOS SNS Error: Sending message Failed!\n");
        break;
    case AddressBookClient::MessageCancelled:
        request->fail("NumberPhonebook iOS SNS Error: User cancelled sending!\n");
        break;
    default: request->fail("NumberPhonebook iOS SNS Error: UNHANDLED CASE FOR messageComposeViewController!\n"); break;
    }
}

void emailPhonebookInit()
{
    // Running init again replaces the instance along with its cached names.
    s_email = std::make_unique<EmailPhonebookiOSCVSocialLib>();
    // Filled right away, so names and user data can be looked up before the first friends request.
    s_email->queryPhonebook();
}

void emailPhonebookGetFriends()
{
    // Before init this does nothing, and the active request is left as it was.
    if (s_email)
        s_email->getFriends();
}

void emailPhonebookGetUserData(const std::vector<std::string>& ids)
{
    if (s_email)
        s_email->getUserData(ids);
}

void emailPhonebookGetUserNames(const std::vector<std::string>& ids)
{
    if (s_email)
        s_email->getUserNames(ids);
}

void emailPhonebookSendMessage(const std::string& message, const std::vector<std::string>& recipients,
                               const std::string& subject, bool isHtml)
{
    if (s_email)
        s_email->sendMessageTo(message, recipients, subject, isHtml);
}

void numberPhonebookInit()
{
    // Separate from the email instance, so each phonebook keeps its own map and its own numbering
    // of duplicate names.
    s_number = std::make_unique<NumberPhonebookiOSCVSocialLib>();
    s_number->queryPhonebook();
}

void numberPhonebookGetFriends()
{
    if (s_number)
        s_number->getFriends();
}

void numberPhonebookGetUserData(const std::vector<std::string>& ids)
{
    if (s_number)
        s_number->getUserData(ids);
}

void numberPhonebookGetUserNames(const std::vector<std::string>& ids)
{
    if (s_number)
        s_number->getUserNames(ids);
}

void numberPhonebookSendMessage(const std::string& message, const std::vector<std::string>& recipients)
{
    if (s_number)
        s_number->sendMessageTo(message, recipients);
}

}  // namespace sociallib
