// Loading and unloading the menu movies, drawing them and routing touches to them.

#include "App/Text/TextInput.h"
#include "GameOptions/GameOptions.h"
#include "Menus/AlertBoxes.h"
#include "Menus/BaseGenericMenu.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/MenuServices.h"
#include "Menus/MyHostInterface.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CAdLinkHandler.h"
#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/host/Context.h"

namespace
{

enum TouchType
{
    kTouchPress = 0,
    kTouchMove = 1,
    kTouchRelease = 2,
};

int g_lastFrameTime = 0;  ///< ms

// The far edges are outside: on a width of 1024, x = 1023 passes and 1024 does not.
bool IsInside(const MenuMovie::TouchPosition& position, int width, int height)
{
    return position.x >= 0 && position.y >= 0 && position.x < width && position.y < height;
}

}  // namespace

void MenuManager::StartPlayer()
{
    swfplayer::InitSettings settings;
    settings.videoDriver = m_services ? m_services->GetVideoDriver() : nullptr;
    settings.hostInterface = &GetMenuHostInterface();
    settings.glyphCacheWidth = 1024;
    settings.glyphCacheHeight = 1024;
    settings.glyphScale = 1.0f;
    // The cache sides double together with the glyph scale, which gives four times the cache area
    // for the larger glyphs.
    if (GameOptions::GetBoolValue("use_menu_ultra_res_texture", false))
    {
        settings.glyphCacheWidth = 2048;
        settings.glyphCacheHeight = 2048;
        settings.glyphScale = 2.0f;
    }
    swfplayer::initialize(settings);

    if (m_services)
        m_services->ResetLoadingProgress();
    // The player must be initialized before this first movie is loaded; a loading screen already
    // in its slot is reused.
    if (!IsMovieLoaded(kMovieLoadingScreen))
        LoadMenu(kMovieLoadingScreen);
    SetActiveMovieMask(kMovieLoadingScreen);
    m_modalCounts.fill(0);
}

MenuMovie* MenuManager::LoadMenu(int movieIndex)
{
    if (!IsMovieIndex(movieIndex))
        return nullptr;
    const MenuFactoryEntry& factory = GetMenuFactory(movieIndex);
    // Only an answer of exactly 1 lets the movie be made; a row without this check is always
    // allowed.
    if (factory.available && factory.available(-1) != 1)
        return nullptr;
    if (m_services)
        m_services->StepLoadingScreen();

    // A row without a factory, or whose factory returns null, gets a plain MenuMovie.
    std::unique_ptr<MenuMovie> movie = factory.create ? factory.create() : nullptr;
    if (!movie)
        movie = std::make_unique<MenuMovie>(GetMenuMovieDesc(movieIndex));
    movie->LoadMovie();
    // A movie without a root is reported but still takes its slot, so a non-null GetMovie does not
    // prove that the file was loaded.
    if (!movie->getRoot() && m_services)
        m_services->ReportMissingMovie(GetMenuMovieDesc(movieIndex).fileName);
    if (m_movies[movieIndex] && GetCurrentMenu() == dynamic_cast<BaseGenericMenu*>(m_movies[movieIndex].get()))
        SetCurrentMenu(nullptr);
    // The slot is filled before the calls below, so code that they run can find the movie by
    // index. Callbacks are registered before the first advance of 1 ms, since scripts may call
    // them during it, and OnLoaded comes last, on a movie that has already run.
    MenuMovie& loaded = *(m_movies[movieIndex] = std::move(movie));
    loaded.FitViewport(0);
    loaded.RegisterCallbacks();
    loaded.update(1, false);
    loaded.OnLoaded();
    return m_movies[movieIndex].get();
}

void MenuManager::UnloadMovies(const std::array<bool, kMovieCount>* keep)
{
    bool deleted = false;
    for (int index = 0; index < kMovieCount; ++index)
    {
        std::unique_ptr<MenuMovie>& movie = m_movies[index];
        // Keep-loaded movies survive whatever the caller passes; the others need their entry in
        // keep.
        if (!movie || GetMenuMovieDesc(index).keepLoaded || (keep && (*keep)[index]))
            continue;
        // For a movie that is not a BaseGenericMenu the cast gives null, which matches only when
        // no menu is current, and the reset is then harmless.
        if (GetCurrentMenu() == dynamic_cast<BaseGenericMenu*>(movie.get()))
            SetCurrentMenu(nullptr);
        movie.reset();
        SetMovieActive(index, false);
        // A movie that goes while it is modal would otherwise hold every press for good.
        m_modalCounts[index] = 0;
        deleted = true;
    }
    // Movies that stay loaded hear OnLoaded again here, and once more from OnStateEnter if they
    // are in the draw order, so their OnLoaded must bear repeated calls.
    for (int index = 0; index < kMovieCount; ++index)
        if (MenuMovie* movie = GetMovie(index); movie && GetMenuMovieDesc(index).keepLoaded)
        {
            movie->OnLoaded();
            movie->FitViewport(0);
        }
    if (deleted)
        if (swfplayer::Context* context = swfplayer::getContext(); context && context->getVideoDriver())
            context->getVideoDriver()->releaseResources();
}

void MenuManager::OnStateEnter()
{
    SetCurrentMenu(nullptr);

    const int setRow = m_services ? m_services->GetCurrentMovieSetRow() : -1;
    // With row -1 the previous state's order stays, along with any own movie added to it.
    // Otherwise the table row is copied, so the edit below does not touch the table.
    if (setRow != -1)
        m_drawOrder = GetMenuMovieSet(setRow).movies;

    std::array<bool, kMovieCount> keep = {};
    const int ownMovie = GetMenuDesc(ToInt(GetCurrentMenuId())).movie;
    for (int32_t& entry : m_drawOrder)
    {
        // The first empty entry ends the list and takes the state's own movie unless it is already
        // listed: with own movie 4, {3, 2, 0, ...} becomes {3, 2, 4, 0, ...}.
        if (entry == kMovieNone)
        {
            if (ownMovie != kMovieNone && !keep[ownMovie])
            {
                entry = ownMovie;
                keep[ownMovie] = true;
            }
            break;
        }
        if (IsMovieIndex(entry))
            keep[entry] = true;
    }
    // Unloading comes before loading, so the old state's movies are gone before new ones are made.
    UnloadMovies(&keep);

    for (const int32_t entry : m_drawOrder)
    {
        if (entry == kMovieNone || !IsMovieIndex(entry))
            continue;
        if (MenuMovie* movie = GetMovie(entry))
            movie->OnLoaded();
        else
            LoadMenu(entry);
        // Looked up again because LoadMenu may have refused the movie.
        if (MenuMovie* movie = GetMovie(entry))
            movie->FitViewport(0);
    }
}

void MenuManager::PreloadMovieSet(int row)
{
    if (row < 1 || row >= kMenuMovieSetCount)
        return;
    for (const int32_t entry : GetMenuMovieSet(row).movies)
    {
        if (entry == kMovieNone)
            continue;
        // A movie already loaded is only refitted, without OnLoaded. An entry out of range stays
        // null, as both GetMovie and LoadMenu reject it.
        MenuMovie* movie = GetMovie(entry);
        if (!movie)
            movie = LoadMenu(entry);
        if (movie)
            movie->FitViewport(0);
    }
}

void MenuManager::Update(int elapsedMs)
{
    g_lastFrameTime = elapsedMs;

    // Runs before the movies advance, so they handle the text in the same frame.
    DeliverKeyboardText();

    bool resized = false;
    // The stored size starts at 0 x 0, so the first update with a real render target counts as a
    // resize.
    if (const int width = GetScreenWidth(), height = GetScreenHeight();
        width != m_lastScreenWidth || height != m_lastScreenHeight)
    {
        m_lastScreenWidth = width;
        m_lastScreenHeight = height;
        resized = true;
    }

    for (int index = 0; index < kMovieCount; ++index)
    {
        // A script may unload a movie while another advances, so each is looked up again.
        MenuMovie* movie = IsMovieActive(index) ? GetMovie(index) : nullptr;
        if (!movie)
            continue;
        DeliverCursors(*movie);
        if (!(movie = IsMovieActive(index) ? GetMovie(index) : nullptr))
            continue;
        movie->update(elapsedMs, false);
        if (resized && (movie = GetMovie(index)))
        {
            movie->FitViewport(0);
            movie->OnScreenResized();
        }
    }
}

void MenuManager::DeliverKeyboardText()
{
    const bool accepted = g_textInput && g_textInput->IsTextAccepted();
    // While the keyboard is open, the text is sent each frame with accepted false, then with true
    // once accepted. When neither holds, the request id is cleared; this return also covers a null
    // g_textInput.
    if (!accepted && !(g_textInput && g_textInput->IsActive()))
    {
        m_keyboardRequestId = 0;
        return;
    }
    const std::string text = g_textInput->GetText();
    for (int index = 0; index < kMovieCount; ++index)
        if (MenuMovie* movie = IsMovieActive(index) ? GetMovie(index) : nullptr)
            movie->OnKeyboardText(m_keyboardRequestId, text, accepted);
}

// Hands the touches gathered by OnTouch to the movie once a frame. m_cursorPending means that the
// movie has been given a press and still needs its release. A quick tap leaves m_pressQueued set
// and pressed false, so one pass sends the press, then the release, then clears the pending flag.
void MenuManager::DeliverCursors(MenuMovie& movie)
{
    const int width = movie.GetScreenWidth();
    const int height = movie.GetScreenHeight();
    for (int pointer = 0; pointer < swfplayer::kPointerCount; ++pointer)
    {
        const swfplayer::CursorState state = movie.m_cursorState[pointer];
        if (movie.m_pressQueued[pointer])
        {
            // Pressed and released since the last frame: the movie sees the press before the release.
            movie.m_pressQueued[pointer] = false;
            if (IsInside(movie.m_touchPos[pointer], width, height))
            {
                movie.setCursorState({state.x, state.y, true}, pointer);
                movie.m_cursorPending[pointer] = true;
            }
        }
        // Only a press inside the screen starts delivery; once pending, a drag that leaves the
        // screen is still followed until its release.
        if (state.pressed && IsInside(movie.m_touchPos[pointer], width, height))
            movie.m_cursorPending[pointer] = true;
        if (movie.m_cursorPending[pointer])
            movie.setCursorState(state, pointer);
        if (!state.pressed)
            movie.m_cursorPending[pointer] = false;
    }
}

void MenuManager::Render()
{
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    tutorial.PreRender();
    // Drawn from the back of the list, so the first entry ends on top: with {3, 2}, movie 2 is
    // drawn and then movie 3 over it.
    for (auto entry = m_drawOrder.rbegin(); entry != m_drawOrder.rend(); ++entry)
        if (MenuMovie* movie = IsMovieActive(*entry) ? GetMovie(*entry) : nullptr)
            movie->render();
    tutorial.PostRender();
}

void MenuManager::OnTouch(int type, int x, int y, int pointer)
{
    if (AreMenuTouchesBlocked() || !swfplayer::isPointerIndex(pointer))
        return;
    // A welcome page over the game takes the touches itself.
    if (CAdLinkHandler* links = CAdLinkHandler::FindInstance(); links && links->isWelcomeScreenShown())
        return;
    // Comes before the tutorial's filter, so even a touch that the tutorial swallows closes the
    // alert boxes.
    AlertBoxes::GetInstance().CloseAll();
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    if (tutorial.FilterTouch(type, x, y) == 0)
        return;

    const int modal = FindModalMovie();
    for (int index = 0; index < kMovieCount; ++index)
    {
        const MenuMovieDesc& row = GetMenuMovieDesc(index);
        MenuMovie* movie = GetMovie(index);
        // The currency bar, when it is the modal movie, takes touches even while its active bit is
        // off.
        const bool modalBar = index == modal && index == kMovieFreemiumBar;
        // While a movie is modal, presses and moves go to it alone, but releases reach the others
        // too, so one pressed before the modal request does not stay pressed.
        if ((pointer > 0 && !row.multiTouch) || !row.takesTouches ||
            (modal != kMovieNone && modal != index && type != kTouchRelease) || !movie ||
            (!IsMovieActive(index) && !modalBar))
            continue;

        movie->m_touchPos[pointer] = {x, y};
        swfplayer::CursorState& cursor = movie->m_cursorState[pointer];
        cursor.x = static_cast<float>(x);
        cursor.y = static_cast<float>(y);
        switch (type)
        {
        case kTouchPress: cursor.pressed = true; break;
        case kTouchRelease:
            // Pressed but not pending means that no frame has delivered this press yet; it is
            // queued so that DeliverCursors can send it before the release.
            if (cursor.pressed && !movie->m_cursorPending[pointer])
                movie->m_pressQueued[pointer] = true;
            cursor.pressed = false;
            break;
        case kTouchMove:
            // A move also counts as a press, so a finger whose press this movie never got can
            // still take hold. While the tutorial highlights something, only the modal bar accepts
            // that.
            if (!tutorial.IsHighlighting() || modalBar)
                cursor.pressed = true;
            break;
        default: break;
        }
    }
}

int MenuManager::GetScreenWidth()
{
    const swfplayer::Context* context = swfplayer::getContext();
    const ombrel::video::IVideoDriver* driver = context ? context->getVideoDriver() : nullptr;
    // A missing context, driver or render target gives 0, which Update treats as a size like any
    // other.
    return driver && driver->getRenderTarget() ? driver->getRenderTarget()->getSize().Width : 0;
}

int MenuManager::GetScreenHeight()
{
    const swfplayer::Context* context = swfplayer::getContext();
    const ombrel::video::IVideoDriver* driver = context ? context->getVideoDriver() : nullptr;
    return driver && driver->getRenderTarget() ? driver->getRenderTarget()->getSize().Height : 0;
}

int MenuManager::GetLastFrameTime()
{
    return g_lastFrameTime;
}
