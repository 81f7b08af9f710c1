/*
 * Answers social network requests at once with canned values taken from m_answers or built from
 * the requested IDs, without contacting a network. Each method reads the parameters it needs from
 * the request state, writes its result there and then calls finish. Results are filled in before
 * finish, so a finished request already carries its answer.
 */
#include "sociallib/FixedAnswersSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"

namespace sociallib
{

namespace
{

// Shared ending for the requests that answer with a single string; it finishes the request itself,
// so callers must not do so again.
void AnswerText(SNSRequestState& state, const std::string& text)
{
    state.resultString = text;
    state.finish();
}

}  // namespace

void FixedAnswersSNSWrapper::init(SNSRequestState& state)
{
    ClientSNSInterface::getInstance()->setInitialized(m_answers.network);
    state.finish();
}

void FixedAnswersSNSWrapper::getUid(SNSRequestState& state)
{
    AnswerText(state, m_answers.uid);
}

// Builds up to eight friend IDs, four per group. Filter 0 keeps the playing group, 1 the not
// playing group, and any other value both. With prefix "x_" and filter 0 the list runs from
// "x_playing_a" to "x_playing_d".
void FixedAnswersSNSWrapper::getFriends(SNSRequestState& state)
{
    // The first integer and the string list further down are read and discarded; the filter sits
    // between them, so the reads have to stay in this order.
    state.getParamInt();
    const int32_t filter = state.readInt();
    state.readStringList();
    state.resultList.clear();
    for (const char* group : {"playing_", "not_playing_"})
    {
        const bool playing = group[0] == 'p';
        if ((filter == 0 && !playing) || (filter == 1 && playing))
            continue;
        for (const char* letter : {"a", "b", "c", "d"})
            state.resultList.push_back(m_answers.friendsPrefix + group + letter);
    }
    state.finish();
}

void FixedAnswersSNSWrapper::getUserData(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    state.resultUserData.clear();
    // Every field derives from the ID, so "u1" gets the name "u1_first_name". An ID listed twice
    // yields one entry, because try_emplace leaves an existing key alone.
    for (const std::string& id : state.getNextParamStringList())
        state.resultUserData.try_emplace(id, std::map<std::string, std::string>{{"id", id},
                                                                                {"name", id + "_first_name"},
                                                                                {"birthday", id + "_birthday"},
                                                                                {"hometown", id + "_hometown"},
                                                                                {"picture", id + "_picture"}});
    state.finish();
}

// Skips two integers to reach the ID list, as getUserData does, and maps "u1" to "name_u1".
void FixedAnswersSNSWrapper::getUserNames(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    state.resultNames.clear();
    for (const std::string& id : state.getNextParamStringList())
        state.resultNames[id] = "name_" + id;
    state.finish();
}

void FixedAnswersSNSWrapper::getName(SNSRequestState& state)
{
    // Falls back to the uid when no name is configured.
    AnswerText(state, m_answers.name.empty() ? m_answers.uid : m_answers.name);
}

void FixedAnswersSNSWrapper::getAvatar(SNSRequestState& state)
{
    AnswerText(state, "TesterMan.png");
}

void FixedAnswersSNSWrapper::getAppId(SNSRequestState& state)
{
    AnswerText(state, "TestAppID");
}

void FixedAnswersSNSWrapper::likeApplication(SNSRequestState& state)
{
    state.finish();
}

void FixedAnswersSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    state.finish();
}

// Finishes without recording a log-in, so the other answers are the same before and after it.
void FixedAnswersSNSWrapper::login(SNSRequestState& state)
{
    state.finish();
}

void FixedAnswersSNSWrapper::logout(SNSRequestState& state)
{
    state.finish();
}

}  // namespace sociallib
