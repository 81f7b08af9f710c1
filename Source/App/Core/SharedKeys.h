/*
 * Gives the game one place for the strings it exchanges with its servers, together with its axes,
 * a few numbers and asset names. There is no state to share and no order of calls: code picks a
 * constant through its nested namespace, which tells apart short names that recur with other text,
 * such as `Profile::kClanId` with "_clan_id" and `Tracking::kClanId` with "clan_id". The event
 * lists in `Tracking` point at the constants above them, so those have to be declared first.
 * `inline` lets many sources include the header and still share one object for each name.
 */
#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/vector3d.h"

#include <array>
#include <cmath>

/// The vocabulary that the game shares with its servers, and the directions of its world.
namespace SharedKeys
{

// An array and not a pointer, so `sizeof` counts the terminator: 12 here for 11 characters.
// Comparing two such arrays with `==` compares addresses; wrap one in `std::string_view` to
// compare the text.
inline constexpr char kFinishTime[] = "finish_time";
// The whole name of the board, prefix included. `Profile::kRating` and `Challenge::kRating` are
// other strings, "_rating" and "rating".
inline constexpr char kRatingLeaderboard[] = "speedhall2_leaderboard_rating";

// Not a direction: its length is the root of 0.75, about 0.87, while the six axes below have
// length 1.
inline constexpr ombrel::core::vector3df kHalf{0.5f, 0.5f, 0.5f};
// The components are x, y and z, so this is the y axis from which `Spherical::pitch` is measured.
// `VectorToSpherical` gives it a pitch of 0, and `kDown` a pitch of pi.
inline constexpr ombrel::core::vector3df kUp{0.0f, 1.0f, 0.0f};
inline constexpr ombrel::core::vector3df kDown{0.0f, -1.0f, 0.0f};
// `HeadingOf` needs a quarter turn from here to +z: pi/2 in CounterClockwise mode and -pi/2 in
// Signed mode. For `kLeft` it gives 3pi/2 and pi/2.
inline constexpr ombrel::core::vector3df kRight{1.0f, 0.0f, 0.0f};
inline constexpr ombrel::core::vector3df kLeft{-1.0f, 0.0f, 0.0f};
// The direction that `HeadingOf` measures to, so its signed heading is 0. In CounterClockwise mode
// the same vector gives a full circle. `Spherical::yaw` starts at +x instead, which puts this
// vector at pi/2.
inline constexpr ombrel::core::vector3df kForward{0.0f, 0.0f, 1.0f};
inline constexpr ombrel::core::vector3df kBack{0.0f, 0.0f, -1.0f};
// Has no direction, so it can't be normalised; `VectorToSpherical` maps it to zero length, yaw and
// pitch.
inline constexpr ombrel::core::vector3df kZero{0.0f, 0.0f, 0.0f};
// `constexpr` holds here only while the engine's matrix is itself a constant expression.
inline constexpr ombrel::core::matrix4f kIdentity = ombrel::core::kIdentityMatrix4;

/// Nine further vectors of the shared header, in its order; the game's code names none of them yet.
inline constexpr std::array<ombrel::core::vector3df, 9> kFurtherVectors = {{
    {0.0f, 1.8f, -0.5f},
    {0.0f, -2.0f, 0.0f},
    {0.0f, 0.8f, 0.0f},
    {0.0f, -2.0f, 0.0f},
    {0.1f, 0.03f, 0.1f},
    {0.009f, 0.03f, 0.0f},
    {0.01f, 0.05f, 0.01f},
    {0.0f, 0.0f, -0.6f},
    {0.0f, 0.5f, 0.0f},
}};
/// The square of the tangent of 75 degrees, from 1.309 radians as the header computes it: about 13.93.
inline const float kTan75Squared = std::tan(1.309f) * std::tan(1.309f);
/// The header's one integer constant.
inline constexpr int kSharedInteger = 3000;

/// By the tier of a car.
inline constexpr const char* kTierSuffixes[] = {"_tier_Any", "_tier0", "_tier1", "_tier2",
                                                "_tier3",    "_tier4", "_tier5", "_tier6"};
// Eight entries in step with `kTierSuffixes`: index 0 stands outside the numbered tiers, and tier
// t sits at t + 1, so tier 2 is index 3 in both, "_tier2" and "matcher_tier_2". A new tier needs
// an entry in each array. The first entry breaks the pattern, so these names can't all be built
// from a tier number.
inline constexpr const char* kMatchers[] = {"matcher_1",      "matcher_tier_0", "matcher_tier_1", "matcher_tier_2",
                                            "matcher_tier_3", "matcher_tier_4", "matcher_tier_5", "matcher_tier_6"};

/// Members of a player's online profile.
namespace Profile
{
// Some members start with an underscore and others do not, as in "coins" and "_stars", so the text
// can't be worked out from the constant's name. A changed string still compiles, but it names
// another member.
inline constexpr char kCredential[] = "credential";
inline constexpr char kXp[] = "xp";
inline constexpr char kLevel[] = "level";
inline constexpr char kTotalPlaytime[] = "total_playtime";
inline constexpr char kTotalSpent[] = "total_spent";
inline constexpr char kCountry[] = "country";
inline constexpr char kLanguage[] = "language";
inline constexpr char kInventory[] = "inventory";
// `Prices::kCash` holds the same text for the price list. Choose by namespace, so that a later
// change to one format leaves the other alone.
inline constexpr char kCash[] = "cash";
inline constexpr char kCoins[] = "coins";
inline constexpr char kStars[] = "_stars";
inline constexpr char kModified[] = "modified";
inline constexpr char kLinkedCredentialList[] = "_linked_credential_list";
inline constexpr char kDisplayName[] = "_display_name";
inline constexpr char kBestLaps[] = "_best_laps";
inline constexpr char kSpEventsTimes[] = "_sp_events_times";
inline constexpr char kCurrentCarInfo[] = "_current_car_info";
// "id" recurs in `Clan`, `Challenge` and `TimeLimitedEvents`; the document being read decides
// which constant applies.
inline constexpr char kId[] = "id";
inline constexpr char kUpgrades[] = "upgrades";
inline constexpr char kRacemode[] = "racemode";
inline constexpr char kClanInfo[] = "_clan_info";
inline constexpr char kClanId[] = "_clan_id";
inline constexpr char kIsOwned[] = "_is_owned";
inline constexpr char kFavoriteCarId[] = "_favorite_car_id";
inline constexpr char kFavoriteTrackId[] = "_favorite_track_id";
inline constexpr char kFavoriteRaceType[] = "_favorite_race_type";
inline constexpr char kSpTimeRaced[] = "_sp_time_raced";
inline constexpr char kSpDistanceRaced[] = "_sp_distance_raced";
inline constexpr char kSpCoinsEarned[] = "_sp_coins_earned";
// The prefix is part of the text: "cash_earned" without it is `Tracking::kCashEarned`, a tracking
// parameter and not a profile member.
inline constexpr char kSpCashEarned[] = "_sp_cash_earned";
inline constexpr char kSpTopSpeed[] = "_sp_top_speed";
inline constexpr char kSpAverageSpeed[] = "_sp_average_speed";
inline constexpr char kAchievementsSingle[] = "_achievements_single";
inline constexpr char kAchievementsMultiple[] = "_achievements_multiple";
inline constexpr char kCompletedEventsCount[] = "_completed_events_count";
inline constexpr char kWonEventsCount[] = "_won_events_count";
inline constexpr char kOwnedCarsCount[] = "_owned_cars_count";
// This text is also the start of the next one, so match whole keys: a test for the prefix
// "_races_completed" would accept "_races_completed_total" too.
inline constexpr char kRacesCompleted[] = "_races_completed";
inline constexpr char kRacesCompletedTotal[] = "_races_completed_total";
// Medals come in three sets of keys: "_sp_gold_medals", "_gold_monthly" and "_gold_medals". The
// monthly set leaves out the word medals, so its keys can't be made by adding a suffix to the
// others.
inline constexpr char kSpGoldMedals[] = "_sp_gold_medals";
inline constexpr char kSpSilverMedals[] = "_sp_silver_medals";
inline constexpr char kSpBronzeMedals[] = "_sp_bronze_medals";
inline constexpr char kTotalNumberOfBoostsPurchased[] = "_total_number_of_boosts_purchased";
inline constexpr char kIsConnectedToSns[] = "_is_connected_to_sns";
// Also the beginning of the three keys that follow, and "_rating_month" in turn begins both
// `kRatingMonthly` and `kRatingMonthStamp`. A search by prefix would mix them up.
inline constexpr char kRating[] = "_rating";
inline constexpr char kRatingGroup[] = "_rating_group";
inline constexpr char kRatingMonthly[] = "_rating_monthly";
inline constexpr char kRatingMonthStamp[] = "_rating_month_stamp";
inline constexpr char kGoldMonthly[] = "_gold_monthly";
inline constexpr char kSilverMonthly[] = "_silver_monthly";
inline constexpr char kBronzeMonthly[] = "_bronze_monthly";
inline constexpr char kGoldMedals[] = "_gold_medals";
inline constexpr char kSilverMedals[] = "_silver_medals";
inline constexpr char kBronzeMedals[] = "_bronze_medals";
inline constexpr char kChallengeData[] = "_challenge_data";
// From here to the end of the namespace the keys have no leading underscore. `kTrackId` has the
// same text as `Challenge::kTrackId`, and `kCarPower` the same as `Tracking::kCarPower`.
inline constexpr char kTrackId[] = "track_id";
inline constexpr char kCarPower[] = "car_power";
inline constexpr char kCarPowerGroup[] = "car_power_group";
inline constexpr char kCheckpointsData[] = "checkpoints_data";
inline constexpr char kLaps[] = "laps";
// A separate key from `kFinishTime`, whose text is "finish_time".
inline constexpr char kTime[] = "time";
}  // namespace Profile

/// Members of a team's document.
namespace Clan
{
inline constexpr char kId[] = "id";
inline constexpr char kName[] = "name";
inline constexpr char kOwner[] = "owner";
inline constexpr char kCredential[] = "credential";
// "members" and "membership" differ only in their endings and both are plain character arrays, so
// code that swaps them still compiles.
inline constexpr char kMembers[] = "members";
inline constexpr char kMembership[] = "membership";
// The logo and colour keys take a leading underscore, unlike the six above.
inline constexpr char kLogo[] = "_logo";
inline constexpr char kColor1[] = "_color1";
inline constexpr char kColor2[] = "_color2";
}  // namespace Clan

/// Members of a challenge record.
namespace Challenge
{
// No key of this record has a leading underscore, so the profile's constants don't fit it: the
// display name is "player_display_name" here and "_display_name" in `Profile`.
inline constexpr char kId[] = "id";
inline constexpr char kChallengeStatus[] = "challenge_status";
inline constexpr char kFrom[] = "from";
inline constexpr char kPlayerDisplayName[] = "player_display_name";
inline constexpr char kRating[] = "rating";
inline constexpr char kTrackId[] = "track_id";
inline constexpr char kTimestamp[] = "timestamp";
inline constexpr char kCarId[] = "car_id";
inline constexpr char kViewed[] = "viewed";
inline constexpr char kChallenge[] = "challenge";
}  // namespace Challenge

/// Connection and lobby texts.
namespace Lobby
{
// The capitals are part of the text, since string comparison is case-sensitive.
inline constexpr char kLogConnectStatus[] = "logConnectStatus";
inline constexpr char kLobby[] = "lobby";
inline constexpr char kGs[] = "gs";
inline constexpr char kAuth[] = "auth";
inline constexpr char kData[] = "data";
// The space at the end is part of the text: whatever is appended starts a new word without a
// separator of its own.
inline constexpr char kMatchmaking[] = "Matchmaking ";
}  // namespace Lobby

/// Results of the online layer.
namespace Status
{
// Results are text and not an enum, so a `switch` can't take them, and a misspelt literal isn't
// caught at compile time. Refer to them by constant.
inline constexpr char kFedAuthSuccess[] = "FED_AUTH_SUCCESS";
// `kFedAuthFailed` is a prefix of this text. Test for the whole of it, or a failed connection
// can't be told from the other failure.
inline constexpr char kFedAuthFailedConnect[] = "FED_AUTH_FAILED_CONNECT";
inline constexpr char kFedAuthFailed[] = "FED_AUTH_FAILED";
inline constexpr char kProgressSuccess[] = "PROGRESS_SUCCESS";
// Begins with the text of `kProgressSuccess`, but is not equal to it. Code that accepts success
// with or without data has to name both.
inline constexpr char kProgressSuccessNoData[] = "PROGRESS_SUCCESS_NO_DATA";
inline constexpr char kProgressConnectionFailed[] = "PROGRESS_CONNECTION_FAILED";
inline constexpr char kProgressFailed[] = "PROGRESS_FAILED";
inline constexpr char kOfflineMatcherSuccess[] = "OFFLINE_MATCHER_SUCCESS";
inline constexpr char kOfflineMatcherConnectionFailed[] = "OFFLINE_MATCHER_CONNECTION_FAILED";
inline constexpr char kOfflineMatcherFailed[] = "OFFLINE_MATCHER_FAILED";
// An empty result has a value of its own, so a handler that checks for success and failure alone
// won't match it.
inline constexpr char kOfflineMatcherEmptyResult[] = "OFFLINE_MATCHER_EMPTY_RESULT";
inline constexpr char kConfigFileSuccess[] = "CONFIG_FILE_SUCCESS";
// A missing file is reported apart from `kConfigFileFailed` and from a failed connection, which
// makes four outcomes to handle.
inline constexpr char kConfigFileNotFound[] = "CONFIG_FILE_NOT_FOUND";
inline constexpr char kConfigFileFailed[] = "CONFIG_FILE_FAILED";
inline constexpr char kConfigFileConnectionFailed[] = "CONFIG_FILE_CONNECTION_FAILED";
}  // namespace Status

/// Members of an uploaded save.
namespace SaveUpload
{
inline constexpr char kSaveData[] = "save_data";
inline constexpr char kActualData[] = "actual_data";
inline constexpr char kDataSize[] = "data_size";
}  // namespace SaveUpload

/// The online configuration.
namespace Config
{
// A file name, where the entries after it are keys.
inline constexpr char kFileName[] = "onlineConfig.json";
inline constexpr char kConnectivityTrackerUrl[] = "connectivity_tracker_url";
inline constexpr char kDataTimeToUpload[] = "data_time_to_upload";
inline constexpr char kTimeRefreshOfflineStore[] = "time_redresh_offline_store";
inline constexpr char kTimeToRetrieveMessages[] = "time_to_retrieve_messages";
// Neither this key nor the next names a unit, so state the unit where the value is read.
inline constexpr char kCheckReachabilityInterval[] = "check_reachability_interval";
inline constexpr char kCheckOnlineConfigInterval[] = "check_online_config_interval";
inline constexpr char kVersionUpdateStrings[] = "version_update_strings";
inline constexpr char kMessageBody[] = "message_body";
inline constexpr char kButtonOk[] = "button_ok";
inline constexpr char kButtonIgnore[] = "button_ignore";
// Equal in text to `Crm::kOfflineStore`, which belongs to the CRM vocabulary and not to this
// configuration.
inline constexpr char kOfflineStore[] = "offline_store";
inline constexpr char kPrices[] = "prices";
inline constexpr char kPromotion[] = "promotion";
inline constexpr char kTimeLimitedEventsConfig[] = "time_limited_events_config";
inline constexpr char kLeaderboardPrize[] = "leaderboard_prize";
// The prefix is part of the text here: "k_leaderboards". `Interstitials::kLeaderboards` is
// "leaderboards", so neither constant can stand in for the other.
inline constexpr char kLeaderboards[] = "k_leaderboards";
inline constexpr char kInterstitialConfig[] = "interstitial_config";
inline constexpr char kGame[] = "game";
inline constexpr char kHitLinkUrl[] = "hit_link_url";
inline constexpr char kHitLinkQuery[] = "hit_link_query";
inline constexpr char kQuorraconfig[] = "quorraconfig";
}  // namespace Config

/// How pressing an update is.
namespace Requirement
{
// Compare these by content. `<` on two of them would order their addresses and say nothing about
// which is more pressing.
inline constexpr char kNone[] = "none";
inline constexpr char kOptional[] = "optional";
inline constexpr char kRequired[] = "required";
}  // namespace Requirement

/// The price list and its request.
namespace Prices
{
// Opens the query, so it comes first and the product follows it directly. With product "x" the
// three pieces join to "?product=x&format=json&extid=1". A product that contains `&` or `#` has to
// be percent-encoded, or it would end the value early.
inline constexpr char kProductQuery[] = "?product=";
inline constexpr char kJsonFormatQuery[] = "&format=json";
// Name and value are fixed together, so this piece is appended whole or left off. Its `&` needs a
// parameter before it.
inline constexpr char kExternalIdQuery[] = "&extid=1";
inline constexpr char kProductId[] = "product_id";
inline constexpr char kProductName[] = "product_name";
inline constexpr char kPromos[] = "promos";
// "items" and "items_list" are separate keys, and so are "item" and "item_id"; a prefix match
// would confuse them.
inline constexpr char kItems[] = "items";
inline constexpr char kItemId[] = "item_id";
inline constexpr char kPriceType[] = "price_type";
inline constexpr char kPriceValue[] = "price_value";
// Paired figures are named in two styles: "previous_price_value" goes with "price_value", but
// "replaced_price" with "price" and "replaced_quantity" with "quantity".
inline constexpr char kPreviousPriceValue[] = "previous_price_value";
inline constexpr char kPlatform[] = "platform";
// Differs from `kAllItems`, "ALL", only in case, so a comparison that ignores case would treat the
// two as one.
inline constexpr char kAll[] = "all";
inline constexpr char kIos[] = "ios";
inline constexpr char kAndroid[] = "android";
inline constexpr char kPromoId[] = "promo_id";
inline constexpr char kDescription[] = "description";
inline constexpr char kPromoStart[] = "promo_start";
inline constexpr char kExpiration[] = "expiration";
inline constexpr char kRebate[] = "rebate";
inline constexpr char kExtraRebate[] = "extra_rebate";
inline constexpr char kItemsList[] = "items_list";
inline constexpr char kAllItems[] = "ALL";
inline constexpr char kName[] = "name";
inline constexpr char kPrice[] = "price";
inline constexpr char kCurrency[] = "currency";
inline constexpr char kReplacedPrice[] = "replaced_price";
inline constexpr char kItem[] = "item";
inline constexpr char kQuantity[] = "quantity";
inline constexpr char kReplacedQuantity[] = "replaced_quantity";
inline constexpr char kCategory[] = "category";
inline constexpr char kEndDate[] = "end_date";
inline constexpr char kCoins[] = "coins";
inline constexpr char kCash[] = "cash";
inline constexpr char kPercent[] = "percent";
inline constexpr char kSocial[] = "social";
}  // namespace Prices

/// Names of tracking parameters.
namespace Tracking
{
// The capitals are part of this key; the parameters below are all in lower case.
inline constexpr char kAnonUuid[] = "anonUUID";
inline constexpr char kConnectionState[] = "connection_state";
inline constexpr char kFailReason[] = "fail_reason";
inline constexpr char kXpLevel[] = "xp_level";
inline constexpr char kRatingPoints[] = "rating_points";
inline constexpr char kUserid[] = "userid";
inline constexpr char kUsername[] = "username";
inline constexpr char kCarName[] = "car_name";
inline constexpr char kCarPower[] = "car_power";
inline constexpr char kCashBalance[] = "cash_balance";
inline constexpr char kCashEarned[] = "cash_earned";
inline constexpr char kCoinsEarned[] = "coins_earned";
inline constexpr char kTleEvent[] = "tle_event";
inline constexpr char kTlePlayerStars[] = "tle_player_stars";
inline constexpr char kTleRewardType[] = "tle_reward_type";
inline constexpr char kTleStarsThreshold[] = "tle_stars_threshold";
// The totals have keys of their own, with "total_" in front of "cash_earned" and "coins_earned".
// Both race summaries carry the plain figure and the total, so setting one does not fill in the
// other.
inline constexpr char kTotalCashEarned[] = "total_cash_earned";
inline constexpr char kTotalCoinsEarned[] = "total_coins_earned";
inline constexpr char kClanId[] = "clan_id";
// Four controls, a to d, each with a second key that adds "_sens_max", so a further control means
// a further pair.
inline constexpr char kControlA[] = "control_a";
inline constexpr char kControlASensMax[] = "control_a_sens_max";
inline constexpr char kControlB[] = "control_b";
inline constexpr char kControlBSensMax[] = "control_b_sens_max";
inline constexpr char kControlC[] = "control_c";
inline constexpr char kControlCSensMax[] = "control_c_sens_max";
inline constexpr char kControlD[] = "control_d";
inline constexpr char kControlDSensMax[] = "control_d_sens_max";
inline constexpr char kChampionshipProgress[] = "championship_progress";
inline constexpr char kChampionshipTier[] = "championship_tier";
inline constexpr char kPurchaseLocation[] = "purchase_location";
inline constexpr char kRedirection[] = "redirection";
inline constexpr char kFriendAction[] = "friend_action";
inline constexpr char kFriendId[] = "friend_id";
inline constexpr char kFriendType[] = "friend_type";
inline constexpr char kItemCateg[] = "item_categ";
inline constexpr char kItemName[] = "item_name";
inline constexpr char kSocialNetwork[] = "social_network";
inline constexpr char kFriendAmount[] = "friend_amount";
inline constexpr char kInvitedFriendId[] = "invited_friend_id";
inline constexpr char kShareLocation[] = "share_location";
inline constexpr char kShareOptions[] = "share_options";
inline constexpr char kShareType[] = "share_type";
inline constexpr char kCcGiftType[] = "cc_gift_type";
// Stands in none of the event lists below, although `kCashBalance` is in all three, so none of
// those events waits for it.
inline constexpr char kCoinsBalance[] = "coins_balance";
inline constexpr char kXpBalance[] = "xp_balance";
inline constexpr char kXpEarned[] = "xp_earned";
inline constexpr char kConnectionLocation[] = "connection_location";
inline constexpr char kItemAction[] = "item_action";
inline constexpr char kTutorialAction[] = "tutorial_action";
inline constexpr char kTutorialProgress[] = "tutorial_progress";
inline constexpr char kAchievements[] = "achievements";
inline constexpr char kLaunchType[] = "launch_type";
inline constexpr char kPnType[] = "pn_type";
inline constexpr char kTimeBetweenSessions[] = "time_between_sessions";
inline constexpr char kTimeSpent[] = "time_spent";
inline constexpr char kProvider[] = "provider";
inline constexpr char kActionName[] = "action_name";
inline constexpr char kBracketsUnlockedAmount[] = "brackets_unlocked_amount";
inline constexpr char kCarsOwned[] = "cars_owned";
inline constexpr char kEventsUnlockedAmount[] = "events_unlocked_amount";
inline constexpr char kIsclan[] = "isclan";
inline constexpr char kNotifCh[] = "notif_ch";
inline constexpr char kNotifDr[] = "notif_dr";
inline constexpr char kNotifMe[] = "notif_me";
inline constexpr char kStarsBalance[] = "stars_balance";
// From here to `kStarsEarned` each constant is an entry of `kCareerRaceSummary`. The three after
// that are in `kOnlineRaceSummary` and in neither of the other lists.
inline constexpr char kBoostNo[] = "boost_no";
inline constexpr char kBracketType[] = "bracket_type";
inline constexpr char kChampionship[] = "championship";
inline constexpr char kInstUpd[] = "inst_upd";
inline constexpr char kInstUpdItName[] = "inst_upd_it_name";
inline constexpr char kPlace[] = "place";
inline constexpr char kRaceMode[] = "race_mode";
inline constexpr char kRaceType[] = "race_type";
inline constexpr char kResult[] = "result";
inline constexpr char kResultParam[] = "result_param";
// The text is shorter than the constant's name, so look here and not at the name when matching a
// parameter in received or logged data.
inline constexpr char kSetBrakeAssist[] = "set_brak_as";
inline constexpr char kSetCamera[] = "set_camera";
inline constexpr char kSetDisplayCt[] = "set_display_ct";
inline constexpr char kSetDisplayPc[] = "set_display_pc";
inline constexpr char kSetDisplayTo[] = "set_display_to";
inline constexpr char kSetSteerAssist[] = "set_stear_as";
inline constexpr char kSetUnits[] = "set_units";
inline constexpr char kStarsEarned[] = "stars_earned";
inline constexpr char kPlatinumStars[] = "platinum_stars";
inline constexpr char kSocialPrimaryEvent[] = "social_primary_event";
inline constexpr char kTleMissionName[] = "tle_mission_name";
// Inside `Tracking` the bare name means this constant, which is what `kSpending` picks up.
// `Prices::kCurrency` has equal text but is another object.
inline constexpr char kCurrency[] = "currency";
inline constexpr char kItemNumber[] = "item_number";
inline constexpr char kOorCash[] = "oor_cash";
inline constexpr char kOorCurrency[] = "oor_currency";
inline constexpr char kPrice[] = "price";
// Not an entry of `kSpending`, so that event can be complete without a discount.
inline constexpr char kPriceDiscount[] = "price_discount";
inline constexpr char kSpendAction[] = "spend_action";
inline constexpr char kTotalCashSpent[] = "total_cash_spent";
inline constexpr char kTotalCoinsSpent[] = "total_coins_spent";
inline constexpr char kRateOptions[] = "rate_options";
inline constexpr char kPeriphConnSt[] = "periph_conn_st";
inline constexpr char kPeriphName[] = "periph_name";
inline constexpr char kPeriphNo[] = "periph_no";
inline constexpr char kPeriphType[] = "periph_type";
// Names a file and not a parameter, so it belongs in no event list.
inline constexpr char kParametersFileName[] = "eventParameters.json";

/// Each of these events is sent once all of its parameters have a value.
inline constexpr const char* kCareerRaceSummary[] = {
    kBoostNo,     kBracketType,    kCarName,       kCarPower,        kCashBalance,      kCashEarned,   kChampionship,
    kCoinsEarned, kInstUpd,        kInstUpdItName, kPlace,           kRaceMode,         kRaceType,     kResult,
    kResultParam, kSetBrakeAssist, kSetCamera,     kSetDisplayCt,    kSetDisplayPc,     kSetDisplayTo, kSetSteerAssist,
    kSetUnits,    kStarsEarned,    kTimeSpent,     kTotalCashEarned, kTotalCoinsEarned, kXpEarned};
// Has 27 parameters, as `kCareerRaceSummary` does, and shares 23 with it. `kPlatinumStars`,
// `kRatingPoints`, `kSocialPrimaryEvent` and `kTleMissionName` stand here in place of `kBoostNo`,
// `kBracketType`, `kChampionship` and `kStarsEarned`. A parameter added here has to be given a
// value for every online race, even when it has nothing to report, because one that stays unset
// holds back the whole event.
inline constexpr const char* kOnlineRaceSummary[] = {kCarName,         kCarPower,
                                                     kCashBalance,     kCashEarned,
                                                     kCoinsEarned,     kInstUpd,
                                                     kInstUpdItName,   kPlace,
                                                     kPlatinumStars,   kRaceMode,
                                                     kRaceType,        kRatingPoints,
                                                     kResult,          kResultParam,
                                                     kSetBrakeAssist,  kSetCamera,
                                                     kSetDisplayCt,    kSetDisplayPc,
                                                     kSetDisplayTo,    kSetSteerAssist,
                                                     kSetUnits,        kSocialPrimaryEvent,
                                                     kTimeSpent,       kTleMissionName,
                                                     kTotalCashEarned, kTotalCoinsEarned,
                                                     kXpEarned};
// Of these 15 parameters, `kCarName`, `kCarPower` and `kCashBalance` are also in both race lists.
// The entries are pointers, so take the count with `std::size`; `sizeof` gives bytes.
inline constexpr const char* kSpending[] = {
    kCarName,     kCarPower, kCashBalance,      kCurrency,    kItemCateg,   kItemName,       kItemNumber,     kOorCash,
    kOorCurrency, kPrice,    kPurchaseLocation, kRedirection, kSpendAction, kTotalCashSpent, kTotalCoinsSpent};
}  // namespace Tracking

/// The schedule of time-limited events.
namespace TimeLimitedEvents
{
inline constexpr char kEvents[] = "events";
inline constexpr char kId[] = "id";
inline constexpr char kStartDate[] = "start_date";
// `Prices::kEndDate` has the same text, but the price list writes its start as "promo_start" and
// not "start_date".
inline constexpr char kEndDate[] = "end_date";
// Also the start of the next key. The two are separate members, so compare to the end of the text.
inline constexpr char kPromotionalString[] = "promotional_string";
inline constexpr char kPromotionalStringId[] = "promotional_string_id";
inline constexpr char kIconAssetNames[] = "icon_asset_names";
inline constexpr char kHd[] = "hd";
inline constexpr char kHigh[] = "high";
inline constexpr char kLow[] = "low";
inline constexpr char kGame[] = "game";
inline constexpr char kGroup[] = "group";
}  // namespace TimeLimitedEvents

/// Textures.
namespace RewardIcons
{
// The part between the name and the extension belongs to the file name, so keep it when adding an
// icon. These constants repeat short names such as `Prices::kCoins`, which is the key "coins" and
// not a texture.
inline constexpr char kCoins[] = "gp_ico_coins.NOMIPMAP.tga";
inline constexpr char kCash[] = "gp_ico_cash.NOMIPMAP.tga";
inline constexpr char kXp[] = "gp_ico_xp.NOMIPMAP.tga";
inline constexpr char kStars[] = "gp_ico_stars.NOMIPMAP.tga";
inline constexpr char kCars[] = "gp_ico_cars.NOMIPMAP.tga";
}  // namespace RewardIcons

/// Names of leaderboard prizes.
namespace Prizes
{
inline constexpr char kCustomerCare[] = "customer_care";
inline constexpr char kGlobalDominator[] = "global_dominator";
inline constexpr char kMonthlyWinner[] = "monthly_winner";
inline constexpr char kWeeklyTeamBattleTotal[] = "weekly_team_battle_total";
inline constexpr char kWeeklyTeamBattleAvg[] = "weekly_team_battle_avg";
// Ends in an underscore because it is only the first part of a name: match it as a prefix, not for
// equality. Test for all of it, since "monthly_" alone would also accept "monthly_winner".
inline constexpr char kMonthlyBlazerPrefix[] = "monthly_blazer_";
}  // namespace Prizes

/// CRM events and their parameters.
namespace Crm
{
// Events and parameters have the same type here, so the compiler can't tell one from the other;
// "level_up" and "level", for example, are easy to swap.
inline constexpr char kLaunch[] = "launch";
inline constexpr char kFirstTime[] = "first_time";
inline constexpr char kResumed[] = "resumed";
inline constexpr char kLevelUp[] = "level_up";
inline constexpr char kLevel[] = "level";
inline constexpr char kStartMission[] = "start_mission";
inline constexpr char kAbortMission[] = "abort_mission";
inline constexpr char kFinishMission[] = "finish_mission";
inline constexpr char kMission[] = "mission";
inline constexpr char kSuccess[] = "success";
inline constexpr char kPause[] = "pause";
inline constexpr char kUnlockAchievement[] = "unlock_achievement";
inline constexpr char kTrophy[] = "trophy";
inline constexpr char kEnterSection[] = "enter_section";
inline constexpr char kSection[] = "section";
inline constexpr char kInventory[] = "inventory";
inline constexpr char kSocial[] = "social";
inline constexpr char kMultiplayer[] = "multiplayer";
inline constexpr char kOfflineStore[] = "offline_store";
inline constexpr char kResourceEmpty[] = "resource_empty";
inline constexpr char kItem[] = "item";
}  // namespace Crm

/// Files.
namespace Avatars
{
inline constexpr char kUrlsFileName[] = "avatars_urls_info.json";
// Each network has a file name of its own, so the two pictures can lie in one folder without
// overwriting each other.
inline constexpr char kMyAvatarFacebook[] = "my_avatar_facebook.tga";
inline constexpr char kMyAvatarGamecenter[] = "my_avatar_gamecenter.tga";
}  // namespace Avatars

/// Settings of full-screen advertising.
namespace Interstitials
{
inline constexpr char kIsActive[] = "is_active";
// The text of `kPayingPlayerSettings` is contained in this one. A substring search for
// "paying_player_settings" would therefore find the settings of players who don't pay as well.
inline constexpr char kNonPayingPlayerSettings[] = "non_paying_player_settings";
inline constexpr char kPayingPlayerSettings[] = "paying_player_settings";
inline constexpr char kMinLevel[] = "min_level";
inline constexpr char kMaxLevel[] = "max_level";
inline constexpr char kLimits[] = "limits";
inline constexpr char kLimitType[] = "limit_type";
inline constexpr char kLimitFrequency[] = "limit_frequency";
inline constexpr char kTimeLimitedEventGroups[] = "time_limited_event_groups";
inline constexpr char kCarDealer[] = "car_dealer";
inline constexpr char kRaceLoading[] = "race_loading";
inline constexpr char kLevelUp[] = "level_up";
inline constexpr char kCarGrid[] = "car_grid";
inline constexpr char kLeaderboards[] = "leaderboards";
// `Requirement::kNone` has the same text, so the member a value was read from has to tell which
// vocabulary it belongs to.
inline constexpr char kNone[] = "none";
inline constexpr char kSession[] = "session";
inline constexpr char kHour[] = "hour";
inline constexpr char kDay[] = "day";
inline constexpr char kWeek[] = "week";
// Plural, while the configuration's own key, `Config::kInterstitialConfig`, is
// "interstitial_config" in the singular.
inline constexpr char kInterstitials[] = "interstitials";
}  // namespace Interstitials

}  // namespace SharedKeys
