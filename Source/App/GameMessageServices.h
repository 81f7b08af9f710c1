#pragma once

#include "Online/MessageServices.h"

/// The message manager's view of the game: the currency bar's pop-ups and the return to the start-up state.
class GameMessageServices final : public MessageServices
{
public:
    bool IsInMenus() const override;
    void ShowMessagePopup(const std::string& text, int32_t titleKind) override;
    void RefreshCurrencyBar() override;
    void ReturnToStart() override;
};
