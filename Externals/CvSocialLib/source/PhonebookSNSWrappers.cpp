/*
 * Adapts phonebook requests to the emailPhonebook and numberPhonebook functions by unpacking their
 * parameters. Each init builds the component and marks its network as initialized; the remaining
 * handlers read their arguments, if they have any, and forward them. Results are written by the
 * component to the active request, which is why getFriends can ignore its state argument.
 */
#include "sociallib/PhonebookSNSWrappers.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/PhonebookComponent.h"

#include <algorithm>

namespace sociallib
{

// Each read takes the next parameter, so the order here has to match the order in which the
// request was filled: message, recipients, subject, HTML flag and a final integer.
PhonebookSNSWrapper::Invitation PhonebookSNSWrapper::readInvitation(SNSRequestState& state)
{
    Invitation invitation;
    state.getParamInt();
    invitation.message = state.readString();
    invitation.recipients = state.readStringList();
    invitation.subject = state.readString();
    invitation.isHtml = state.readBool();
    state.readInt();  // read and ignored
    return invitation;
}

std::vector<std::string> PhonebookSNSWrapper::readIds(SNSRequestState& state)
{
    state.getParamInt();
    return state.readStringList();
}

void EmailPhonebookSNSWrapper::init(SNSRequestState& state)
{
    emailPhonebookInit();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_EMAIL_PHONEBOOK);
    state.status = SNS_REQUEST_STATUS_DONE;  // a failed read keeps its text on the request
}

void EmailPhonebookSNSWrapper::getFriends(SNSRequestState&)
{
    emailPhonebookGetFriends();
}

void EmailPhonebookSNSWrapper::getUserData(SNSRequestState& state)
{
    emailPhonebookGetUserData(readIds(state));
}

void EmailPhonebookSNSWrapper::getUserNames(SNSRequestState& state)
{
    emailPhonebookGetUserNames(readIds(state));
}

void EmailPhonebookSNSWrapper::sendMessageToContacts(SNSRequestState& state)
{
    const Invitation invitation = readInvitation(state);
    emailPhonebookSendMessage(invitation.message, invitation.recipients, invitation.subject, invitation.isHtml);
}

void NumberPhonebookSNSWrapper::init(SNSRequestState& state)
{
    numberPhonebookInit();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_NUMBER_PHONEBOOK);
    // Set directly, as in the email init, so that init ends as done even if reading the address
    // book failed the request.
    state.status = SNS_REQUEST_STATUS_DONE;
}

void NumberPhonebookSNSWrapper::getFriends(SNSRequestState&)
{
    numberPhonebookGetFriends();
}

void NumberPhonebookSNSWrapper::getUserData(SNSRequestState& state)
{
    numberPhonebookGetUserData(readIds(state));
}

void NumberPhonebookSNSWrapper::getUserNames(SNSRequestState& state)
{
    numberPhonebookGetUserNames(readIds(state));
}

void NumberPhonebookSNSWrapper::sendMessageToContacts(SNSRequestState& state)
{
    Invitation invitation = readInvitation(state);
    // Rejected before any composer opens, since the number phonebook's send function has no way to
    // pass an HTML flag on.
    if (invitation.isHtml)
        return htmlNotSupported(state);
    // Strips blanks and parentheses only: "(12) 34-5" becomes "1234-5", with the dash kept.
    for (std::string& recipient : invitation.recipients)
        std::erase_if(recipient, [](char c) { return c == ' ' || c == '(' || c == ')'; });
    numberPhonebookSendMessage(invitation.message, invitation.recipients);
}

}  // namespace sociallib
