#pragma once

#include <cstdint>

namespace nimbar
{

/// The number of every online operation. Each service owns a block of 500 numbers, counted from its base plus one.
/// The number chooses the worker queue and the service slot, and is what a completion callback receives.
enum OpCodes : int32_t
{
    kOpInitialize = 501,

    kOpStorageBase = 1000,
    kOpSetData = 1001,
    kOpGetData = 1002,
    kOpGetDataForCredential = 1003,
    kOpDeleteData = 1004,
    kOpSetDataCheckEtag = 1005,
    kOpGetDataCheckEtag = 1006,
    kOpSetProfile = 1007,
    kOpGetProfile = 1008,
    kOpDeleteProfile = 1009,
    kOpCreateMatcher = 1010,
    kOpGetMatches = 1011,
    kOpDeleteMatcher = 1012,
    kOpListMatchers = 1013,
    kOpSetProfileVisibility = 1014,
    kOpGetProfileVisibility = 1015,
    kOpGetProfiles = 1016,
    kOpUserProfileInitialize = 1018,
    kOpUserProfileUpdate = 1019,
    kOpUserProfileMerge = 1020,
    kOpUserProfileAddField = 1021,
    kOpUserProfileUpload = 1022,
    kOpUserProfileDelete = 1023,

    kOpFeedsBase = 1500,

    kOpLeaderboardBase = 2000,
    kOpRetriveTopOfLeaderboard = 2001,
    kOpRetrieveLeaderboardAroundArbitraryEntry = 2002,
    kOpRetrieveLeaderboardAroundEntry = 2003,
    kOpClearLeaderboard = 2004,
    kOpRetrieveFriendLeaderboard = 2005,
    kOpPostArbitraryEntry = 2006,
    kOpPostEntry = 2007,

    kOpAuthBase = 2500,
    kOpLogin = 2501,
    kOpAuthorize = 2502,
    kOpRetrieveAccessTokenFor = 2503,
    kOpRetrieveAccessToken = 2504,
    kOpLoginWithCredentials = 2505,
    kOpLinkAccounts = 2506,
    kOpRetrieveUserInfo = 2507,
    kOpAuthenticate = 2508,
    kOpRegisterDevice = 2509,
    kOpCreateAccount = 2511,
    kOpResetPassword = 2512,
    kOpAddCredential = 2513,
    kOpRemoveCredential = 2514,
    kOpGrantPermission = 2515,
    kOpEncryptToken = 2516,
    kOpRefreshAccessToken = 2518,
    kOpCreateAlias = 2519,
    kOpRetrieveAlias = 2520,
    kOpSetApproval = 2521,
    kOpRequestApproval = 2522,

    kOpLocatorBase = 3000,
    kOpGetServerTime = 3001,
    kOpGetServiceUrl = 3002,
    kOpGetServiceUrlForCredential = 3003,
    kOpLocatorConfig = 3005,  ///< the bootstrap request for the locator's own configuration
    kOpLocateAuth = 3006,
    kOpLocateStorage = 3007,
    kOpLocateMessage = 3008,
    kOpLocateFeeds = 3009,
    kOpLocateLeaderboard = 3010,
    kOpLocateSocial = 3011,
    kOpLocateAsset = 3012,
    kOpLocateLobby = 3013,
    kOpLocateLottery = 3014,
    kOpLocateVoice = 3015,
    kOpLocateConfig = 3016,
    kOpLocateAlert = 3017,
    kOpLocateSchedule = 3018,

    kOpMessageBase = 3500,
    kOpRegisterEndpoint = 3501,
    kOpUnregisterDevices = 3502,
    kOpSendMessageToUser = 3503,
    kOpSendMessageToUsers = 3504,
    kOpRetrieveMessages = 3505,
    kOpRetrieveMessage = 3506,
    kOpDeleteMessage = 3507,
    kOpDeleteMessages = 3508,
    kOpUpdateListSubscription = 3509,
    kOpShowSubscriptions = 3510,
    kOpListRegisteredDevices = 3511,

    kOpSocialBase = 4000,
    kOpAddConnection = 4001,
    kOpDeleteConnection = 4002,
    kOpGetConnection = 4003,
    kOpImportConnections = 4004,
    kOpImportAccount = 4005,
    kOpListConnections = 4006,
    kOpListRequests = 4007,
    kOpListSentRequests = 4008,
    kOpCancelRequest = 4009,
    kOpAcceptRequest = 4010,
    kOpRejectRequest = 4011,
    kOpIgnoreRequest = 4012,
    kOpSetAccountInfo = 4013,
    kOpGetAccountInfo = 4014,
    kOpSetStatusLine = 4015,
    kOpCreateGroup = 4016,
    kOpUpdateGroup = 4017,
    kOpDeleteGroup = 4018,
    kOpGetGroup = 4019,
    kOpSearchGroups = 4020,
    kOpGetGroupMember = 4021,
    kOpAddGroupMember = 4022,
    kOpRemoveGroupMember = 4023,
    kOpUpdateGroupMember = 4024,
    kOpListGroupMembers = 4025,
    kOpCreateEvent = 4026,
    kOpUpdateEvent = 4027,
    kOpDeleteEvent = 4028,
    kOpGetEvent = 4029,
    kOpSearchEvents = 4030,
    kOpSetEventTournament = 4031,
    kOpAddEventAwards = 4032,
    kOpDeleteEventAwards = 4033,
    kOpPostOnWall = 4034,
    kOpGetWall = 4035,
    kOpGetFeed = 4036,
    kOpAwardTrophy = 4037,
    kOpListTrophies = 4038,
    kOpVoteOnWallPost = 4039,
    kOpRetrieveFromUrl = 4040,

    kOpAssetBase = 4500,
    kOpGetAsset = 4501,
    kOpGetAssetCheckEtag = 4502,
    kOpUploadAsset = 4503,
    kOpGetAssetHash = 4504,
    kOpGetAssetSize = 4505,
    kOpCreateCoupons = 4506,
    kOpRedeemCoupon = 4507,
    kOpGetAssetUrl = 4508,
    kOpGetAssetETag = 4509,

    kOpLotteryBase = 5000,

    kOpLobbyBase = 5500,
    kOpFindRooms = 5501,
    kOpQuickJoin = 5502,
    kOpAutomatch = 5503,

    kOpVoiceBase = 6000,

    kOpConfigBase = 6500,
    kOpGetConfig = 6501,

    kOpAlertBase = 7000,
    kOpScheduleBase = 7500,
};

/// The index under which the client keeps one service: its manager, mutex and worker queue.
enum ServiceSlot : int32_t
{
    kSlotGeneral = 0,  ///< initialisation and codes outside every range
    kSlotStorage = 1,
    kSlotMessage = 2,
    kSlotFeeds = 3,
    kSlotLeaderboard = 4,
    kSlotSocial = 5,
    kSlotAsset = 6,
    kSlotMatchmaker = 7,
    kSlotLottery = 8,
    kSlotVoice = 9,
    kSlotAuth = 10,
    kSlotLocator = 11,
    kSlotConfig = 12,
    kSlotAlert = 13,
    kSlotSchedule = 14,
};

inline constexpr int kServiceSlotCount = 15;

/// The block of the code: the greatest of 500, 1000, ... 7500 that is not above it; -1 below 500.
int GetOpCodeRange(int32_t code);

/// The service slot of the code's block; 0 for block 500 and for codes below it.
int OpCodeToServiceIndex(int32_t code);

/// The calendar time in milliseconds since 1970.
int64_t GetTimeMilliseconds();

/// The calendar time in whole seconds since 1970.
int64_t GetTimeSeconds();

}  // namespace nimbar
