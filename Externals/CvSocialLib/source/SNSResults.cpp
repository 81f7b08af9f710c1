#include "sociallib/SNSResults.h"

namespace sociallib
{

SNSUserData::SNSUserData(std::map<std::string, std::string> fields) : fields(std::move(fields)) {}

SNSUserData::SNSUserData(std::map<std::string, std::string> fields, const DynamicDataBuffer& avatar)
    : fields(std::move(fields)), hasAvatar(true), avatar(avatar)
{
}

std::string SNSUserData::getValue(const std::string& key) const
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

}  // namespace sociallib
