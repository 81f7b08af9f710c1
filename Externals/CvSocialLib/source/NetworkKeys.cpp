/*
 * Process-wide store for the ids, keys and secrets of the social networks. The setters all write
 * through Store, and one mutex serializes them with reading and clearing. Each setter locks on its
 * own, so a reader that runs between setting an id and its secret sees the new id with the old
 * secret.
 */
#include "sociallib/NetworkKeys.h"

#include <mutex>

namespace sociallib
{

namespace
{

std::mutex s_keysMutex;
NetworkKeys s_keys;

// The pointer to member selects which string to overwrite, which keeps the locking in one place
// for all setters.
void Store(std::string NetworkKeys::*field, const std::string& value)
{
    std::lock_guard lock(s_keysMutex);
    s_keys.*field = value;
}

}  // namespace

void twitterSetApiKey(const std::string& key)
{
    Store(&NetworkKeys::twitterApiKey, key);
}

void twitterSetConsumerKey(const std::string& key)
{
    Store(&NetworkKeys::twitterConsumerKey, key);
}

void twitterSetConsumerSecret(const std::string& secret)
{
    Store(&NetworkKeys::twitterConsumerSecret, secret);
}

void sinaWeiboSetAppId(const std::string& id)
{
    Store(&NetworkKeys::sinaWeiboAppId, id);
}

void sinaWeiboSetAppSecret(const std::string& secret)
{
    Store(&NetworkKeys::sinaWeiboAppSecret, secret);
}

void renrenSetApiKey(const std::string& key)
{
    Store(&NetworkKeys::renrenApiKey, key);
}

void renrenSetSecretKey(const std::string& key)
{
    Store(&NetworkKeys::renrenSecretKey, key);
}

void renrenSetAppId(const std::string& id)
{
    Store(&NetworkKeys::renrenAppId, id);
}

void vkSetAppId(const std::string& id)
{
    Store(&NetworkKeys::vkAppId, id);
}

void facebookSetAppId(const std::string& id)
{
    Store(&NetworkKeys::facebookAppId, id);
}

void kakaoSetClientId(const std::string& id)
{
    Store(&NetworkKeys::kakaoClientId, id);
}

void kakaoSetClientSecret(const std::string& secret)
{
    Store(&NetworkKeys::kakaoClientSecret, secret);
}

NetworkKeys getNetworkKeys()
{
    std::lock_guard lock(s_keysMutex);
    // The copy is made before the lock is released, so later setters do not change what the caller
    // holds.
    return s_keys;
}

void clearNetworkKeys()
{
    std::lock_guard lock(s_keysMutex);
    s_keys = {};
}

}  // namespace sociallib
