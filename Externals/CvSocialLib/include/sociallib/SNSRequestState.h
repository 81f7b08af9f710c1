#pragma once

#include "sociallib/DataBuffer.h"
#include "sociallib/SNSEnums.h"
#include "sociallib/SNSResults.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sociallib
{

class SNSWrapperBase;
class SNSRequestState;

/// The network operation that serves a request: one slot of the wrapper base.
using SNSOperation = void (SNSWrapperBase::*)(SNSRequestState&);

/// One social request: the caller's parameters, the network's answer and the status between them. The facade owns
/// it; a network only fills it, and only on the thread that drives the facade's `update` (work that ends elsewhere is
/// posted there, see `ClientSNSInterface::postCompletion`).
///
/// Parameter stream, in write order (machine byte order; it never leaves the process):
/// | item              | encoding                                                   |
/// |-------------------|------------------------------------------------------------|
/// | parameter count   | int32, no tag; always first                                |
/// | string            | int32 tag 1, 16-bit length, the bytes                      |
/// | string list       | int32 tag 2, int32 element count, the strings              |
/// | integer           | int32 tag 3, int32 value                                   |
/// | bool              | int32 tag 6, one byte 0 or 1                               |
class SNSRequestState
{
public:
    enum ParamTag : int32_t
    {
        PARAM_STRING = 1,
        PARAM_STRING_LIST = 2,
        PARAM_INT = 3,
        PARAM_BOOL = 6,
    };

    SNSRequestState(int32_t network, SNSOperation operation, int32_t requestType, int32_t resultKind,
                    int32_t status = SNS_REQUEST_STATUS_QUEUED);
    SNSRequestState(const SNSRequestState&) = delete;
    SNSRequestState& operator=(const SNSRequestState&) = delete;

    void setParamCount(int32_t count);
    void addParamString(const std::string& value);
    void addParamStringList(const std::vector<std::string>& values);
    void addParamInt(int32_t value);
    void addParamBool(bool value);

    /// Rewinds the stream and returns the parameter count.
    int32_t getParamInt();
    /// The next int32: a parameter's tag, or an integer's value. Past the end: 0.
    int32_t getNextParamInt();
    std::string getNextParamString();
    std::vector<std::string> getNextParamStringList();
    bool getNextParamBool();

    /// The next parameter after its tag, as the networks read them (the tag is not checked).
    std::string readString();
    std::vector<std::string> readStringList();
    int32_t readInt();
    bool readBool();

    /// Fails the request: status 4, result kind 1, the text as its string result.
    void fail(const std::string& text);
    /// Finishes the request: status 2.
    void finish() { status = SNS_REQUEST_STATUS_DONE; }

    int32_t id = 0;  ///< from one process-wide counter, one more for each state made
    int32_t status = SNS_REQUEST_STATUS_QUEUED;
    int32_t requestType = SNS_REQUEST_TYPE_NONE;
    int32_t resultKind = SNS_RESULT_NONE;
    int32_t network = 0;
    bool cancelled = false;  ///< hidden from the game; dropped by the next update once settled
    std::string errorText;   ///< a user-facing message that a network may add to a failure
    SNSOperation operation = nullptr;
    DynamicDataBuffer params;
    bool withImages = false;   ///< user data: fetch the pictures too; a permission query's answer
    std::string resultString;  ///< uid, name, app id, a failure's text; the photo of a photo post
    std::vector<std::string> resultList;
    std::map<std::string, std::string> resultNames;
    std::map<std::string, SNSUserData> resultUserData;
    std::vector<SNSAchievementData> resultAchievements;
    std::vector<SNSLeaderboardRowData> resultLeaderboardRows;
    std::vector<SNSLeaderboard> resultLeaderboards;
    DynamicDataBuffer resultData;     ///< avatar bytes
    int32_t m_intData = 0;            ///< friends filter, avatar size, or the match count a network returns
    bool showsUserInterface = false;  ///< a log-in screen or dialog is up for it
    bool userCancelled = false;
    int32_t priority = 0;  ///< 0 ordinary, 1 game requests to friends, 2 log-in and log-out

    uint64_t handedOverMs = 0;  ///< monotonic ms at which the request went into a network's hands (status 1)
};

}  // namespace sociallib
