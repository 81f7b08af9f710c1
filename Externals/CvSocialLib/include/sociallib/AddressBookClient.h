#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

/// One person of the device's address book.
struct AddressBookPerson
{
    std::string firstName;
    std::string lastName;
    std::vector<std::string> emails;
    std::vector<std::string> phones;
};

/// The device's address book and its mail and message composers. The desktop has none; tests install a scripted
/// one. Composer results come on any thread.
class AddressBookClient
{
public:
    /// The outcome of a read: no handle, no list of people, or the people.
    struct Read
    {
        bool loaded = true;  ///< a handle was had
        std::optional<std::vector<AddressBookPerson>> people;
    };

    /// Mail composer results: 0 cancelled, 1 saved, 2 sent, 3 failed.
    enum MailResult : int
    {
        MailCancelled = 0,
        MailSaved = 1,
        MailSent = 2,
        MailFailed = 3,
    };
    /// Message composer results: 0 cancelled, 1 sent, 2 failed.
    enum MessageResult : int
    {
        MessageCancelled = 0,
        MessageSent = 1,
        MessageFailed = 2,
    };

    virtual ~AddressBookClient() = default;
    virtual Read readPeople() = 0;
    virtual bool canSendMail() = 0;
    virtual bool canSendText() = 0;
    virtual void presentMailComposer(const std::string& body, bool isHtml, const std::string& subject,
                                     const std::vector<std::string>& recipients,
                                     std::function<void(int result)> finished) = 0;
    virtual void presentMessageComposer(const std::string& body, const std::vector<std::string>& recipients,
                                        std::function<void(int result)> finished) = 0;
};

void setAddressBookClient(std::shared_ptr<AddressBookClient> client);
std::shared_ptr<AddressBookClient> getAddressBookClient();

/// Whether the device can send mail, and text messages: an address book is installed and its composer can.
bool canSendMail();
bool canSendSMS();

}  // namespace sociallib
