#pragma once

#include <cstdint>
#include <string>

/// The networks, request kinds and status values that every part of the social library shares.
namespace sociallib
{

/// The networks. Values 0 and 1 are not used.
enum ClientSNSEnum : int32_t
{
    CLIENT_SNS_TEST = 2,
    CLIENT_SNS_LDAP = 3,
    CLIENT_SNS_FACEBOOK = 4,
    CLIENT_SNS_GAME_CENTER = 5,
    CLIENT_SNS_CVLIVE = 6,  ///< named by the configuration, never made supported
    CLIENT_SNS_TWITTER = 7,
    CLIENT_SNS_EMAIL_PHONEBOOK = 8,
    CLIENT_SNS_NUMBER_PHONEBOOK = 9,
    CLIENT_SNS_SINA_WEIBO = 10,
    CLIENT_SNS_RENREN = 11,
    CLIENT_SNS_VK = 12,
    CLIENT_SNS_GAME_API = 13,
    CLIENT_SNS_XBOXLIVE = 14,  ///< can be made supported, has no wrapper
    CLIENT_SNS_KAKAO = 15,
};

/// One past the highest network id.
inline constexpr int32_t kNetworkCount = 16;

/// The platforms of the configuration file.
enum SNSInterfaceDeviceEnum : int32_t
{
    SNS_DEVICE_WIN32 = 0,
    SNS_DEVICE_IPHONE = 1,
    SNS_DEVICE_ANDROID = 2,
    SNS_DEVICE_WINDOWS_PHONE8 = 3,
    SNS_DEVICE_WINDOWS8 = 4,
};

inline constexpr int32_t kDeviceKindCount = 5;

/// The request kinds; the enumerator names are the texts of the request name table but for 0, 5 and 50.
enum SNSRequestType : int32_t
{
    SNS_REQUEST_TYPE_NONE = 0,
    SNS_REQUEST_TYPE_ERROR = 1,
    SNS_REQUEST_TYPE_UID = 2,
    SNS_REQUEST_TYPE_FRIENDS = 3,
    SNS_REQUEST_TYPE_FRIENDS_NOT_PLAYING = 4,
    SNS_REQUEST_TYPE_FRIENDS_DATA = 5,
    SNS_REQUEST_TYPE_FRIENDS_NOT_PLAYING_DATA = 6,
    SNS_REQUEST_TYPE_USER_DATA = 7,
    SNS_REQUEST_TYPE_USER_NAMES = 8,
    SNS_REQUEST_TYPE_NAME = 9,
    SNS_REQUEST_TYPE_AVATAR = 10,
    SNS_REQUEST_TYPE_USER_AVATAR = 11,
    SNS_REQUEST_TYPE_APP_ID = 12,
    SNS_REQUEST_TYPE_ADD_FRIEND = 13,
    SNS_REQUEST_TYPE_LIKE = 14,
    SNS_REQUEST_TYPE_LIKE_OBJECT = 15,
    SNS_REQUEST_TYPE_POST_TO_WALL = 16,
    SNS_REQUEST_TYPE_LOGIN = 17,
    SNS_REQUEST_TYPE_LOGOUT = 18,
    SNS_REQUEST_TYPE_HAS_PERMISSION = 19,
    SNS_REQUEST_TYPE_REQUEST_PERMISSIONS = 20,
    SNS_REQUEST_TYPE_RETREIVE_PASSWORD = 21,
    SNS_REQUEST_TYPE_INIT = 22,
    SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG = 23,
    SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG = 24,
    SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL = 25,
    SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL_WITHOUTDIALOG = 26,
    SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION = 27,
    SNS_REQUEST_TYPE_SEND_MESSAGE_TO = 28,
    SNS_REQUEST_TYPE_POST_REVIEW = 29,
    SNS_REQUEST_TYPE_ISSUE_ACHIEVEMENT_CHALLENGE = 30,
    SNS_REQUEST_TYPE_SELECT_ACHIEVEMENT_CHALLENGEABLE_PLAYERS = 31,
    SNS_REQUEST_TYPE_GOT_ACHIEVEMENT = 32,
    SNS_REQUEST_TYPE_ISSUE_LEADERBOARD_CHALLENGE = 33,
    SNS_REQUEST_TYPE_SELECT_LEADERBOARD_CHALLENGEABLE_PLAYERS = 34,
    SNS_REQUEST_TYPE_GET_LEADERBOARD_ROWS = 35,
    SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE = 36,
    SNS_REQUEST_TYPE_GET_USER_LEADERBOARD_RANK = 37,
    SNS_REQUEST_TYPE_GET_USER_LEADERBOARD_SCORE = 38,
    SNS_REQUEST_TYPE_GET_LEADERBOARDS = 39,
    SNS_REQUEST_TYPE_USER_SCORE = 40,
    SNS_REQUEST_TYPE_APP_SCORES = 41,
    SNS_REQUEST_TYPE_UPDATE_USER_SCORE = 42,
    SNS_REQUEST_TYPE_DELETE_USER_SCORE = 43,
    SNS_REQUEST_TYPE_GAME_REQUEST = 44,
    SNS_REQUEST_TYPE_GET_COUNTRY = 45,
    SNS_REQUEST_TYPE_APP = 46,
    SNS_REQUEST_TYPE_SHOW_ACHIVEMENTS = 47,
    SNS_REQUEST_TYPE_SHOW_LEADEARBOARD_BY_ID = 48,
    SNS_REQUEST_TYPE_INCREMENT_ACHIEVEMENT = 49,
    SNS_REQUEST_TYPE_RESET_ACHIEVEMENTS = 51,
    SNS_REQUEST_TYPE_RESET_ACHIEVEMENT = 52,
    SNS_REQUEST_TYPE_GET_USER_ACHIEVEMENTS = 53,
    SNS_REQUEST_TYPE_UPLOAD_PHOTO = 54,
    SNS_REQUEST_TYPE_GET_ALL_ACHIEVEMENTS = 55,
    SNS_REQUEST_TYPE_NUMBER_OF_MATCHES = 56,
};

inline constexpr int32_t kRequestTypeCount = 57;

/// The status of a request. 3 is never written; code that asks whether a request still runs treats 1 and 3 alike.
enum SNSRequestStatus : int32_t
{
    SNS_REQUEST_STATUS_QUEUED = 0,
    SNS_REQUEST_STATUS_IN_PROGRESS = 1,
    SNS_REQUEST_STATUS_DONE = 2,
    SNS_REQUEST_STATUS_ERROR = 4,
};

/// The size of an avatar request, carried in `m_intData`. Large is 1, medium 2.
enum SNSAvatarSize : int32_t
{
    SNS_AVATAR_SMALL = 0,
    SNS_AVATAR_LARGE = 1,
    SNS_AVATAR_MEDIUM = 2,
};

/// Which result field of a request carries its answer.
enum SNSResultKind : int32_t
{
    SNS_RESULT_NONE = 0,
    SNS_RESULT_STRING = 1,
    SNS_RESULT_LIST = 2,
    SNS_RESULT_USER_DATA = 3,
    SNS_RESULT_DATA = 5,
};

/// The network's name as error texts insert it ("CLIENT_SNS_FACEBOOK"); empty for the test networks, the address
/// books and every value outside the table.
const std::string& getNetworkName(int32_t network);

/// The request kind's name as error texts insert it ("SNS_REQUEST_TYPE_UID"); empty outside the table.
const std::string& getRequestTypeName(int32_t requestType);

/// True for 0, 2 and 4: the request is not in a network's hands.
inline bool isSettledStatus(int32_t status)
{
    return status == SNS_REQUEST_STATUS_QUEUED || status == SNS_REQUEST_STATUS_DONE ||
           status == SNS_REQUEST_STATUS_ERROR;
}

/// True for 2 and 4.
inline bool isFinishedStatus(int32_t status)
{
    return status == SNS_REQUEST_STATUS_DONE || status == SNS_REQUEST_STATUS_ERROR;
}

}  // namespace sociallib
