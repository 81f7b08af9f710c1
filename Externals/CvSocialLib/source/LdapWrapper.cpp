/*
 * Network wrapper with fixed answers that adds its own login flag to FixedAnswersSNSWrapper. login
 * and logout update the flag before passing the request to the base class, and isLoggedIn reads
 * nothing but that flag.
 */
#include "sociallib/LdapWrapper.h"

#include "sociallib/SNSEnums.h"

namespace sociallib
{

const std::string LdapWrapper::kPlaceholderAccount = "player@ldap.invalid";
const std::string LdapWrapper::kPlaceholderSessionToken = "ldap-test-session";
const std::string LdapWrapper::kPlaceholderName = "<your name>";

LdapWrapper::LdapWrapper()
    : FixedAnswersSNSWrapper(
          {.network = CLIENT_SNS_LDAP, .uid = kPlaceholderAccount, .name = kPlaceholderName, .friendsPrefix = "ldap_"})
{
}

void LdapWrapper::login(SNSRequestState& state)
{
    m_loggedIn = 1;
    FixedAnswersSNSWrapper::login(state);
}

void LdapWrapper::logout(SNSRequestState& state)
{
    m_loggedIn = 0;
    FixedAnswersSNSWrapper::logout(state);
}

bool LdapWrapper::isLoggedIn()
{
    return m_loggedIn != 0;
}

std::string LdapWrapper::getSessionToken()
{
    // The same token is returned whether or not login has run.
    return kPlaceholderSessionToken;
}

}  // namespace sociallib
