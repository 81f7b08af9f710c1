#include "sociallib/SNSRequestState.h"

#include <atomic>

namespace sociallib
{

namespace
{
std::atomic<int32_t> s_nextRequestId{0};
}

SNSRequestState::SNSRequestState(int32_t network, SNSOperation operation, int32_t requestType, int32_t resultKind,
                                 int32_t status)
    : id(s_nextRequestId.fetch_add(1)), status(status), requestType(requestType), resultKind(resultKind),
      network(network), operation(operation)
{
}

void SNSRequestState::setParamCount(int32_t count)
{
    params.write(&count, sizeof(count));
}

void SNSRequestState::addParamString(const std::string& value)
{
    const int32_t tag = PARAM_STRING;
    params.write(&tag, sizeof(tag));
    params.writeString(value);
}

void SNSRequestState::addParamStringList(const std::vector<std::string>& values)
{
    const int32_t tag = PARAM_STRING_LIST;
    const int32_t count = static_cast<int32_t>(values.size());
    params.write(&tag, sizeof(tag));
    params.write(&count, sizeof(count));
    for (const std::string& value : values)
        params.writeString(value);
}

void SNSRequestState::addParamInt(int32_t value)
{
    const int32_t tag = PARAM_INT;
    params.write(&tag, sizeof(tag));
    params.write(&value, sizeof(value));
}

void SNSRequestState::addParamBool(bool value)
{
    const int32_t tag = PARAM_BOOL;
    const uint8_t byte = value ? 1 : 0;
    params.write(&tag, sizeof(tag));
    params.write(&byte, sizeof(byte));
}

int32_t SNSRequestState::getParamInt()
{
    params.seek(DataBuffer::SeekSet, 0);
    return getNextParamInt();
}

int32_t SNSRequestState::getNextParamInt()
{
    int32_t value = 0;
    params.read(&value, sizeof(value));
    return value;
}

std::string SNSRequestState::getNextParamString()
{
    std::string value;
    params.readString(value);
    return value;
}

std::vector<std::string> SNSRequestState::getNextParamStringList()
{
    const int32_t count = getNextParamInt();
    std::vector<std::string> values;
    for (int32_t index = 0; index < count && params.getPosition() < params.getLength(); ++index)
        values.push_back(getNextParamString());
    return values;
}

bool SNSRequestState::getNextParamBool()
{
    uint8_t byte = 0;
    params.read(&byte, sizeof(byte));
    return byte != 0;
}

std::string SNSRequestState::readString()
{
    getNextParamInt();
    return getNextParamString();
}

std::vector<std::string> SNSRequestState::readStringList()
{
    getNextParamInt();
    return getNextParamStringList();
}

int32_t SNSRequestState::readInt()
{
    getNextParamInt();
    return getNextParamInt();
}

bool SNSRequestState::readBool()
{
    getNextParamInt();
    return getNextParamBool();
}

void SNSRequestState::fail(const std::string& text)
{
    resultKind = SNS_RESULT_STRING;
    resultString = text;
    status = SNS_REQUEST_STATUS_ERROR;
}

}  // namespace sociallib
