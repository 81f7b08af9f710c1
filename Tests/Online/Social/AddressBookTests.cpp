/*
 * Exercises the email and number phonebook networks against a fake address book, from reading
 * contacts to sending invitations. The fixture fills the fake with people and installs it as the
 * address book client. The tests then queue requests through the facade and compare what it
 * reports. The fake is shared with the client, so a test can change its answers between two
 * requests. `Start` initialises both networks and has to come before friend or send requests on
 * them.
 */
#include "Online/Social/FakeAddressBook.h"
#include "Online/Social/SocialFixture.h"

#include "sociallib/PhonebookComponent.h"
#include "sociallib/PhonebookSNSWrappers.h"

using sociallib::AddressBookClient;
using sociallib::AddressBookPerson;
using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;

namespace
{

constexpr int kEmail = sociallib::CLIENT_SNS_EMAIL_PHONEBOOK;
constexpr int kNumber = sociallib::CLIENT_SNS_NUMBER_PHONEBOOK;

class SocialAddressBook : public test::SocialTest
{
protected:
    SocialAddressBook()
    {
        m_book->read.people = std::vector<AddressBookPerson>{
            {"Ann", "Lee", {"ann@x.test", "no-at-sign"}, {"+1 (555) 01"}},
            {"Ann", "Lee", {"b@x.test"}, {"555-02"}},
            {"Ann", "Lee(2)", {}, {}},
            {"Ann", "Lee", {"Zed@x.test"}, {}},
            {"", "", {"nameless@x.test"}, {"555-03"}},
            {"", "Solo", {"solo@x.test", "ann@x.test"}, {}},
        };
        sociallib::setAddressBookClient(m_book);
    }
    // The client is a global setting that would outlast this fixture, so it is taken out again
    // here.
    ~SocialAddressBook() override { sociallib::setAddressBookClient(nullptr); }

    // Both initialisations are queued before either is reported. The two expectations consume one
    // report each, so the queue is empty when the facade is returned.
    ClientSNSInterface& Start()
    {
        ClientSNSInterface& facade = MakeFacadeFor(R"("EmailPhonebook": {}, "NumberPhonebook": {})");
        facade.initNetwork(kEmail);
        facade.initNetwork(kNumber);
        EXPECT_EQ(NextReported(facade)->status, 2);
        EXPECT_EQ(NextReported(facade)->status, 2);
        return facade;
    }

    /// A send request of a slot that the facade has no method for.
    test::Reported Send(int network, const std::vector<std::string>& recipients, bool isHtml)
    {
        auto state = std::make_unique<SNSRequestState>(network, &sociallib::SNSWrapperBase::sendMessageToContacts,
                                                       sociallib::SNS_REQUEST_TYPE_SEND_MESSAGE_TO, 0);
        // The count has to match the five values added below. They carry no names, so their order
        // is what tells them apart.
        state->setParamCount(5);
        state->addParamString("Race me");
        state->addParamStringList(recipients);
        state->addParamString("Speedhall");
        state->addParamBool(isHtml);
        state->addParamInt(0);
        // Each call takes its own report before returning, so the next `Send` starts with nothing
        // of this one in the queue.
        ClientSNSInterface::getInstance()->pushRequestFront(std::move(state));
        return *NextReported(*ClientSNSInterface::getInstance());
    }

    // Built before the constructor body runs, although declared last, so the constructor can
    // already fill it.
    std::shared_ptr<test::FakeAddressBook> m_book = std::make_shared<test::FakeAddressBook>();
};

}  // namespace

// Names are unique within a read, ids are kept as stored, and the list is in byte order of the ids.
TEST_F(SocialAddressBook, ListsTheContactsAsFriends)
{
    ClientSNSInterface& facade = Start();
    const std::map<std::string, std::string> expected = {
        {"Zed@x.test", "Ann Lee(3)"},           {"ann@x.test", "Solo"},  {"b@x.test", "Ann Lee(2)"},
        {"nameless@x.test", "nameless@x.test"}, {"solo@x.test", "Solo"},
    };
    EXPECT_EQ(sociallib::EmailPhonebookiOSCVSocialLib::current()->idToNameMap(), expected);

    struct Case
    {
        int filter;
        std::vector<std::string> listed;
        std::vector<std::string> friends;
    };
    // Filter 0 keeps the listed ids that exist in the book, 1 gives everyone except the listed
    // ids, and 2 gives everyone whatever the list says.
    const Case cases[] = {
        {0, {}, {}},
        {0, {"b@x.test", "unknown@x.test"}, {"b@x.test"}},
        {1, {"b@x.test"}, {"Zed@x.test", "ann@x.test", "nameless@x.test", "solo@x.test"}},
        {2, {"b@x.test"}, {"Zed@x.test", "ann@x.test", "b@x.test", "nameless@x.test", "solo@x.test"}},
    };
    for (const Case& row : cases)
    {
        facade.getFriends(kEmail, row.filter, row.listed);
        // The first update starts the request and the second reports it. The friends must be read
        // before `removeCurrentRequest`, which takes the result away with the request.
        ASSERT_EQ(facade.update(), 0);
        ASSERT_EQ(facade.update(), 1);
        EXPECT_EQ(facade.retrieveFriends(), row.friends) << row.filter;
        facade.removeCurrentRequest();
    }

    // An id asked for twice gives one entry, and an unknown id gives none, so three ids lead to
    // one user.
    facade.getUserData(kEmail, {"b@x.test", "stranger", "b@x.test"}, false);
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    const auto users = facade.retrieveUserData();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.at("b@x.test").getValue("name"), "Ann Lee(2)");
    facade.removeCurrentRequest();

    // A number keeps its punctuation as an id; it is stripped when a message is sent, as the last
    // test shows.
    EXPECT_EQ(sociallib::NumberPhonebookiOSCVSocialLib::current()->idToNameMap().at("+1 (555) 01"), "Ann Lee");
    facade.getName(kEmail);
    EXPECT_EQ(NextReported(facade)->status, 4);
}

TEST_F(SocialAddressBook, ReportsAnAddressBookThatCannotBeRead)
{
    // With the flag false the book counts as not loaded; with it true but no people it counts as
    // empty. The second text shows that `getFriends` reads the book again instead of reusing what
    // the initialisation found.
    m_book->read = {false, std::nullopt};
    ClientSNSInterface& facade = MakeFacadeFor(R"("EmailPhonebook": {})");
    facade.initNetwork(kEmail);
    const auto init = NextReported(facade);
    EXPECT_EQ(init->status, 2);  // initialised all the same
    EXPECT_EQ(init->text, "Email Phonebook iOS SNS Error: Phonebook didn't load!");
    m_book->read = {true, std::nullopt};
    facade.getFriends(kEmail, 2, {});
    const auto friends = NextReported(facade);
    EXPECT_EQ(friends->status, 2);
    EXPECT_EQ(friends->text, "Email Phonebook iOS SNS Error: Phonebook seems empty!");
}

TEST_F(SocialAddressBook, SendsInvitationsThroughTheComposers)
{
    Start();
    struct Case
    {
        int network;
        int result;
        bool isHtml;
        int status;
        std::string text;
    };
    // A saved mail has no text of its own and falls to the unhandled case. The last row fails
    // although its composer result is a success, because the number network refuses HTML.
    const Case cases[] = {
        {kEmail, AddressBookClient::MailSent, true, 2, ""},
        {kEmail, AddressBookClient::MailCancelled, false, 4, "EmailPhonebook iOS SNS Error: User cancelled sending!\n"},
        {kEmail, AddressBookClient::MailSaved, false, 4,
         "EmailPhonebook iOS SNS Error: UNHANDLED CASE FOR mailComposeController!\n"},
        {kNumber, AddressBookClient::MessageSent, false, 2, ""},
        {kNumber, AddressBookClient::MessageFailed, false, 4,
         "NumberPhonebook iOS SNS Error: Sending message Failed!\n"},
        {kNumber, AddressBookClient::MessageSent, true, 4,
         "ERROR:  SNS doesn't support the isHtml flag for request: SNS_REQUEST_TYPE_SEND_MESSAGE_TO!\n"},
    };
    for (const Case& row : cases)
    {
        // A row concerns one network, so setting both results spares a branch on which composer it
        // uses.
        m_book->mailResult = row.result;
        m_book->messageResult = row.result;
        const test::Reported sent = Send(row.network, {"(12) 34-56", "ann@x.test"}, row.isHtml);
        EXPECT_EQ(sent.status, row.status) << row.network << "/" << row.result;
        if (row.status == 4)
        {
            EXPECT_EQ(sent.text, row.text);
        }
    }
    // The parentheses and the space are dropped from "(12) 34-56" and the hyphen stays, giving
    // "1234-56". The email address passes through unchanged.
    EXPECT_EQ(m_book->recipients, (std::vector<std::string>{"1234-56", "ann@x.test"}));

    m_book->text = false;
    EXPECT_EQ(Send(kNumber, {"1"}, false).text,
              "NumberPhonebook iOS SNS Error: Device doesn't support SMS messages!\n");
}
