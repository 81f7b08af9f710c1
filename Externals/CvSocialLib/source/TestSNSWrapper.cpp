#include "sociallib/TestSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"

namespace sociallib
{

namespace fixedanswers
{

void answerFriends(SNSRequestState& state, const std::string& prefix)
{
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
            state.resultList.push_back(prefix + group + letter);
    }
    state.finish();
}

void answerUserData(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    state.resultUserData.clear();
    for (const std::string& id : state.getNextParamStringList())
        state.resultUserData.try_emplace(id, std::map<std::string, std::string>{{"id", id},
                                                                                {"name", id + "_first_name"},
                                                                                {"birthday", id + "_birthday"},
                                                                                {"hometown", id + "_hometown"},
                                                                                {"picture", id + "_picture"}});
    state.finish();
}

void answerUserNames(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    state.resultNames.clear();
    for (const std::string& id : state.getNextParamStringList())
        state.resultNames[id] = "name_" + id;
    state.finish();
}

void answerText(SNSRequestState& state, const std::string& text)
{
    state.resultString = text;
    state.finish();
}

}  // namespace fixedanswers

void TestSNSWrapper::init(SNSRequestState& state)
{
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_TEST);
    state.finish();
}

void TestSNSWrapper::getUid(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TesterMan");
}

void TestSNSWrapper::getFriends(SNSRequestState& state)
{
    fixedanswers::answerFriends(state, "");
}

void TestSNSWrapper::getUserData(SNSRequestState& state)
{
    fixedanswers::answerUserData(state);
}

void TestSNSWrapper::getUserNames(SNSRequestState& state)
{
    fixedanswers::answerUserNames(state);
}

void TestSNSWrapper::getName(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TesterMan");
}

void TestSNSWrapper::getAvatar(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TesterMan.png");
}

void TestSNSWrapper::getAppId(SNSRequestState& state)
{
    fixedanswers::answerText(state, "TestAppID");
}

void TestSNSWrapper::likeApplication(SNSRequestState& state)
{
    state.finish();
}

void TestSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    state.finish();
}

void TestSNSWrapper::login(SNSRequestState& state)
{
    state.finish();
}

void TestSNSWrapper::logout(SNSRequestState& state)
{
    state.finish();
}

bool TestSNSWrapper::isLoggedIn()
{
    return true;
}

}  // namespace sociallib
