#include "nimbar/auth/Kestrin.h"

#include <gtest/gtest.h>

namespace
{

TEST(KestrinToken, ExpiresEachScopeAfterItsLifetime)
{
    struct Case
    {
        const char* scope;
        int64_t age;  ///< s since the grant
        bool expired;
    };
    const Case cases[] = {
        {"auth_credential", 720, false}, {"auth_credential", 721, true}, {"storage", 721, false},
        {"storage", 7200, false},        {"storage", 7201, true},        {"auth", 0, false},
    };
    constexpr int64_t kNow = 1'800'000'000;
    for (const Case& c : cases)
    {
        nimbar::Kestrin::KestrinToken token;
        token.validScopes[c.scope] = kNow - c.age;
        token.UpdateScopeList(kNow);
        EXPECT_EQ(token.validScopes.count(c.scope), c.expired ? 0u : 1u) << c.scope << " " << c.age;
        EXPECT_EQ(token.expiredScopes.count(c.scope), c.expired ? 1u : 0u) << c.scope << " " << c.age;
    }
}

}  // namespace
