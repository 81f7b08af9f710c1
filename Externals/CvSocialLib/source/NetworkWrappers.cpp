/*
 * Creates the wrapper object for a network id by way of a constant table that pairs ids with
 * factory functions. makeNetworkWrapper scans the table and calls the factory of the matching
 * entry, so a wrapper is built only on request and belongs to the caller.
 */
#include "sociallib/ClientSNSInterface.h"

#include "sociallib/FacebookSNSWrapper.h"
#include "sociallib/GameAPISNSWrapper.h"
#include "sociallib/GameCenterSNSWrapper.h"
#include "sociallib/KakaoSNSWrapper.h"
#include "sociallib/LdapWrapper.h"
#include "sociallib/PhonebookSNSWrappers.h"
#include "sociallib/RenrenSNSWrapper.h"
#include "sociallib/SinaWeiboSNSWrapper.h"
#include "sociallib/TestSNSWrapper.h"
#include "sociallib/TwitterSNSWrapper.h"
#include "sociallib/VkSNSWrapper.h"

namespace sociallib
{

namespace
{

// Gives the wrapper types one common function signature, so that a plain function pointer in the
// table can build any of them.
template <typename Wrapper>
std::unique_ptr<SNSWrapperBase> Make()
{
    return std::make_unique<Wrapper>();
}

struct WrapperClass
{
    int32_t network = 0;
    std::unique_ptr<SNSWrapperBase> (*make)() = nullptr;
};

// The scan stops at the first match, so a second entry with the same id would never be reached.
constexpr WrapperClass kWrapperClasses[] = {
    {CLIENT_SNS_TEST, &Make<TestSNSWrapper>},
    {CLIENT_SNS_LDAP, &Make<LdapWrapper>},
    {CLIENT_SNS_FACEBOOK, &Make<FacebookSNSWrapper>},
    {CLIENT_SNS_GAME_CENTER, &Make<GameCenterSNSWrapper>},
    {CLIENT_SNS_TWITTER, &Make<TwitterSNSWrapper>},
    {CLIENT_SNS_EMAIL_PHONEBOOK, &Make<EmailPhonebookSNSWrapper>},
    {CLIENT_SNS_NUMBER_PHONEBOOK, &Make<NumberPhonebookSNSWrapper>},
    {CLIENT_SNS_SINA_WEIBO, &Make<SinaWeiboSNSWrapper>},
    {CLIENT_SNS_RENREN, &Make<RenrenSNSWrapper>},
    {CLIENT_SNS_VK, &Make<VkSNSWrapper>},
    {CLIENT_SNS_GAME_API, &Make<GameAPISNSWrapper>},
    {CLIENT_SNS_KAKAO, &Make<KakaoSNSWrapper>},
};

}  // namespace

std::unique_ptr<SNSWrapperBase> makeNetworkWrapper(int32_t network)
{
    for (const WrapperClass& wrapperClass : kWrapperClasses)
        if (wrapperClass.network == network)
            return wrapperClass.make();
    // An id without a table entry gives null, which callers have to check for.
    return nullptr;
}

}  // namespace sociallib
