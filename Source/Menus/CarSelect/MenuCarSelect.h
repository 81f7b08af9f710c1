#pragma once

#include "Data/CarFilter.h"
#include "Menus/BaseMenu.h"

#include <cstdint>

struct CTemplateRaceCar;

namespace swfplayer
{
class ASObject;
class Player;
}  // namespace swfplayer

/// The garage, the car selection and the car dealer, in "Garage.swf": the player's cars and their garage slots, the
/// paint, the upgrades, the mechanics and the cars on sale. The movie reaches the game through the callbacks that
/// `RegisterCallbacks` names; the game reaches the movie through the static calls below, which do nothing while the
/// movie is not loaded.
///
/// The module state (the rotate flag, the list mode and the two filters) is process-wide and outlives the menu
/// object: the main menu, the loading screen and the global callbacks read and write it too. Game thread only.
class MenuCarSelect : public BaseMenu<MenuCarSelect>
{
public:
    /// Lists of the car list (`CBSetCarListMode`).
    enum CarListMode : int32_t
    {
        AllCars = 0,      ///< Showroom pictures
        OwnedCars = 1,    ///< With the horsepower of the fitted engine stage
        GarageSlots = 2,  ///< Likewise
        GarageSlotsPlain = 3,
    };

    /// Between `MenuScene`'s bounds of 0.6 and 1.0, the zoom counts as unzoomed this close to 1.0.
    static constexpr float kZoomNearOne = 0.01f;

    explicit MenuCarSelect(const MenuMovieDesc& row);
    ~MenuCarSelect() override;

    /// Advances the movie, glides the dealer's zoom back to 1.0, gives the paint screen its focus, and opens the
    /// rate-the-game pop-up that a race asked for.
    void update(int dtMs, bool passOn) override;
    void RegisterCallbacks() override;
    /// Clears the zoom glide and lets the showroom car be heard.
    void OnLoaded() override;
    /// The movie goes back a screen; the showroom car falls silent and the menu music stops.
    void GoBack() override;
    /// The paint screen is given its focus once its car stands in the showroom.
    void ShowMenu(eMenus id) override;

    static bool IsRotatePressed() { return m_rotatePressed; }
    static void SetRotatePressed(bool pressed) { m_rotatePressed = pressed; }

    // Calls into the movie.

    /// "ShowInterface" or "HideInterface" of the dealer's screen.
    static void SetCarDealerInterfaceVisible(bool visible);
    /// New prices have arrived; the dealer shows its car again. Only on the dealer's screen.
    static void OnCarSwitch();
    /// The upgrade screen switches to a category, 0-3.
    static void UpdateWithNewUpgradeCategory(int32_t category);

    /// One entry of the car list for a car template, in the movie of `player`.
    static swfplayer::ASObject* BuildCarListEntry(swfplayer::Player& player, const CTemplateRaceCar& car);

    /// The car's horsepower with the player's fitted engine stage, or stage 5 with the race mod.
    static int FittedPower(const CTemplateRaceCar& car);

    /// The loaded car-select menu; null when its movie is not loaded.
    static MenuCarSelect* GetLoaded();

    // The module state.

    static inline bool m_rotatePressed = false;      ///< the rotate control is held; the showroom turns faster
    static inline bool m_zoomResetPending = false;   ///< the dealer's zoom glides back to 1.0
    static inline bool m_colorFocusPending = false;  ///< the paint screen is to be given focus once its car stands
    static inline int32_t m_carListMode = AllCars;
    static inline CarFilter m_carGridFilter;    ///< of the car list
    static inline CarFilter m_carDealerFilter;  ///< of the dealer

private:
    void GlideZoomBack(int dtMs);
    void FocusColourPicker();
    void OpenRequestedRatePopUp();
};
