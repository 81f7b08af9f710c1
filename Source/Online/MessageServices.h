#pragma once

#include <cstdint>
#include <string>

/// What the message manager needs of the menus and states above it; the application fills it in, tests give their
/// own.
class MessageServices
{
public:
    virtual ~MessageServices() = default;

    /// Neither loading nor racing: gifts are applied only then.
    virtual bool IsInMenus() const = 0;
    /// A new customer-care pop-up in the currency bar, with the rich text as its body: title kind 1 is the gift's
    /// title, 0 the inventory's. Its OK button calls `CMessageManager::onPopupClosed`.
    virtual void ShowMessagePopup(const std::string& text, int32_t titleKind) = 0;
    /// The currency bar shows the current profile's balances again.
    virtual void RefreshCurrencyBar() = 0;
    /// Back to the start-up state, as after a reset of the account.
    virtual void ReturnToStart() = 0;
};
