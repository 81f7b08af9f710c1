#include "Online/SocialNetwork.h"

std::string GetAvatarFileName(const std::string& credential)
{
    // A credential without a colon counts whole as both the network and the id.
    const size_t colon = credential.find(':');
    return credential.substr(0, colon) + '_' + credential.substr(colon + 1) + ".tga";
}
