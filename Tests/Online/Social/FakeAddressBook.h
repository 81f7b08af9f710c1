/*
 * Replaces the address book with fields the test fills in: a composer shows nothing, records what
 * it was asked to show and calls its completion before returning, with the result chosen
 * beforehand.
 */
#pragma once

#include "sociallib/AddressBookClient.h"

namespace test
{

/// An address book in memory, whose composers answer with the result the test sets.
class FakeAddressBook : public sociallib::AddressBookClient
{
public:
    Read readPeople() override { return read; }
    bool canSendMail() override { return mail; }
    bool canSendText() override { return text; }
    void presentMailComposer(const std::string& body, bool isHtml, const std::string& subject,
                             const std::vector<std::string>& recipients, std::function<void(int)> finished) override
    {
        // Recorded before the completion runs, so a callback that looks at the list finds its own
        // entry.
        shown.push_back("mail:" + subject + ":" + body + (isHtml ? ":html" : ""));
        // Both composers overwrite this one list, so it holds the last call's recipients.
        this->recipients = recipients;
        finished(mailResult);
    }
    void presentMessageComposer(const std::string& body, const std::vector<std::string>& recipients,
                                std::function<void(int)> finished) override
    {
        shown.push_back("text:" + body);
        this->recipients = recipients;
        finished(messageResult);
    }

    Read read;
    bool mail = true;
    bool text = true;
    int mailResult = MailSent;
    int messageResult = MessageSent;
    std::vector<std::string> shown;
    std::vector<std::string> recipients;
};

}  // namespace test
