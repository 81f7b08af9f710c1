#include "sociallib/LdapWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/TestSNSWrapper.h"

namespace sociallib
{

const std::string LdapWrapper::kPlaceholderAccount = "player@ldap.invalid";
const std::string LdapWrapper::kPlaceholderSessionToken = "ldap-test-session";
const std::string LdapWrapper::kPlaceholderName = "<your name>";

void LdapWrapper::init(SNSRequestState& state)
{
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_LDAP);
    state.finish();
}

void LdapWrapper::getUid(SNSRequestState& state)
{
    fixedanswers::answerText(state, kPlaceholderAccount);
}

void LdapWrapper::getFriends(SNSRequestState& state)
{
    fixedanswers::answerFriends(state, "ldap_");
}

void LdapWrapper::getUserData(SNSRequestState& state)
{
    fixedanswers::answerUserData(state);
}

void LdapWrapper::getUserNames(SNSRequestState& state)
{
    fixedanswers::answerUserNames(state);
}

void LdapWrapper::getName(SNSRequestState& state)
{
    fixedanswers::answerText(state, kPlaceholderName);
}

void LdapWrapper::getAvatar(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TesterMan.png");
}

void LdapWrapper::getAppId(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TestAppID");
}

void LdapWrapper::likeApplication(SNSRequestState& state)
{
    state.finish();
}

void LdapWrapper::postMessageToWall(SNSRequestState& state)
{
    state.finish();
}

void LdapWrapper::login(SNSRequestState& state)
{
    m_loggedIn = 1;
    state.finish();
}

void LdapWrapper::logout(SNSRequestState& state)
{
    m_loggedIn = 0;
    state.finish();
}

bool LdapWrapper::isLoggedIn()
{
    return m_loggedIn != 0;
}

std::string LdapWrapper::getSessionToken()
{
    return kPlaceholderSessionToken;
}

}  // namespace sociallib
