#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

/// The row classes of the leaderboards, by the kind number that `CLeaderboardManager::createEntry` takes.
enum LeaderboardEntryKind : uint32_t
{
    kSnapshotEntry = 0,     ///< `CBaseLeaderBoardEntry`: credential and rank of a stored listing
    kDominationEntry = 1,   ///< "global_dominator" and "monthly_winner"
    kTeamTotalEntry = 2,    ///< "weekly_team_battle_total"
    kTeamAverageEntry = 3,  ///< "weekly_team_battle_avg"
    kBlazerEntry = 4,       ///< "monthly_blazer_" and a track id
};

/// One row of a board as the leaderboard service answers it. The service keeps the fields that begin with "_" as
/// text: they are read as the C library's `atoi` reads them, so a JSON number there reads as 0.
class CBaseLeaderBoardEntry
{
public:
    virtual ~CBaseLeaderBoardEntry() = default;

    /// Reads one element of the reply's "data"; missing or mistyped members read as empty text or 0.
    virtual void readFromJson(const Json::Value& element);
    /// The snapshot form: "credential" and "rank".
    void writeToJson(Json::Value& object) const;

    const std::string& getCredential() const { return m_credential; }
    int32_t getRank() const { return m_rank; }
    /// The rank in the older snapshot minus the rank now: positive when the row moved up.
    int32_t getRankChange() const { return m_rankChange; }
    void setRankChange(int32_t change) { m_rankChange = change; }

protected:
    std::string m_credential;  ///< the player's credential; on the team-total board the team's id
    int32_t m_rank = 0;        ///< 1 is the best
    int32_t m_rankChange = 0;
};

/// A player's rating and medals.
class CGlobalDominationLeaderBoardEntry final : public CBaseLeaderBoardEntry
{
public:
    void readFromJson(const Json::Value& element) override;

    const std::string& getDisplayName() const { return m_displayName; }
    int32_t getScore() const { return m_score; }  ///< the rating
    int32_t getGold() const { return m_gold; }
    int32_t getSilver() const { return m_silver; }
    int32_t getBronze() const { return m_bronze; }

private:
    std::string m_displayName;
    int32_t m_index = 0;
    int32_t m_score = 0;
    int32_t m_gold = 0;
    int32_t m_silver = 0;
    int32_t m_bronze = 0;
};

/// A player's best lap on one track.
class CMonthlyBlazerLeaderBoardEntry final : public CBaseLeaderBoardEntry
{
public:
    void readFromJson(const Json::Value& element) override;

    const std::string& getDisplayName() const { return m_displayName; }
    int32_t getScore() const { return m_score; }  ///< ms; lower is better
    int32_t getCarId() const { return m_carId; }

private:
    std::string m_displayName;
    int32_t m_index = 0;
    int32_t m_score = 0;
    int32_t m_carId = 0;
};

/// A team's row on either weekly board; both answer every getter alike.
class CWeeklyTeamBattleLeaderBoardEntry : public CBaseLeaderBoardEntry
{
public:
    void readFromJson(const Json::Value& element) override = 0;

    virtual int32_t getTotalRating() const = 0;
    virtual int32_t getAverageRating() const = 0;
    virtual std::string getDisplayName() const = 0;
    virtual int32_t getIndex() const = 0;
    virtual std::string getClanId() const = 0;
    virtual int32_t getMemberCount() const = 0;
    virtual int32_t getLogo() const = 0;
    virtual int32_t getColor1() const = 0;
    virtual int32_t getColor2() const = 0;
};

/// The fields that both team rows hold; each board ranks by its own rating and gives the other as an extra field.
class CWeeklyTeamBattleFields : public CWeeklyTeamBattleLeaderBoardEntry
{
public:
    int32_t getTotalRating() const override { return m_totalRating; }
    int32_t getAverageRating() const override { return m_averageRating; }
    std::string getDisplayName() const override { return m_displayName; }
    int32_t getIndex() const override { return m_index; }
    std::string getClanId() const override { return m_clanId; }
    int32_t getMemberCount() const override { return m_memberCount; }
    int32_t getLogo() const override { return m_logo; }
    int32_t getColor1() const override { return m_color1; }
    int32_t getColor2() const override { return m_color2; }

protected:
    /// The members after the rating that the board ranks by.
    void readTeam(const Json::Value& element);

    std::string m_displayName;
    int32_t m_index = 0;
    int32_t m_totalRating = 0;
    int32_t m_averageRating = 0;
    std::string m_clanId;
    int32_t m_memberCount = 0;
    int32_t m_logo = 0;
    int32_t m_color1 = 0;
    int32_t m_color2 = 0;
};

/// A team on the total board, whose credential is the team's id.
class CWeeklyTeamBattleTotalLeaderBoardEntry final : public CWeeklyTeamBattleFields
{
public:
    void readFromJson(const Json::Value& element) override;
};

/// A team on the average board.
class CWeeklyTeamBattleAvarageLeaderBoardEntry final : public CWeeklyTeamBattleFields
{
public:
    void readFromJson(const Json::Value& element) override;
};
