/*
 * Mounts the game's data in stages, starts the systems that read from it, and takes the mounts
 * down again. MountBaseArchives sets the base path and reads the data configuration first, because
 * the texture folder and the pack flag found there decide what is mounted next and under which
 * name. LoadArchives and LoadCarArchives then mount the rows of one shared table that carry their
 * stage, and go on to the work that needs those files. UnmountArchives rebuilds the names from the
 * same table, so the base path, the texture folder and the pack flag must still hold the values
 * they had at mounting.
 */
#include "App/Game.h"

#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "App/StartCheck.h"
#include "App/Text/StringManager.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/MenuSceneList.h"
#include "Data/Objects/GameObjectManager.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Platform/DeviceModel.h"
#include "Platform/Platform.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Script/ScriptManager.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/PostEffects/PostEffects.h"
#include "Scenes/GameSceneManager.h"
#include "dravo/app/ImplAppBase.h"
#include "dravo/file/Fs.h"
#include "dravo/iphone/AppImpl.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace
{

// Empty until the first InitDeviceProfile, which replaces the whole object each time it runs.
std::unique_ptr<GameOptions> g_deviceProfile;

// Decides both how MountName completes the name and which file system call Mount makes.
enum class MountKind
{
    Archive,  ///< a scrambled zip or a custom pak, by its first bytes
    Folder,
};

// The function that mounts a row; MountStage picks the rows by this value.
enum class MountedBy
{
    BaseArchives,
    LoadArchives,
    CarArchives,
};

/// One row of the mount table. A texture archive lies in the texture-format folder.
struct MountEntry
{
    // The key that FindMount searches for and kUnmountOrder lists. Mounting follows the position
    // in the table, not this number.
    int order;
    // A bare file name for a texture row, otherwise a path that starts at data/. MountName
    // completes it.
    const char* name;
    MountKind kind;
    bool inTextureFolder;
    MountedBy stage;
};

// Rows 2 to 4 (or their folders) and the base path are handled apart; these are the rest, in mounting order.
constexpr std::array<MountEntry, 16> kMounts = {{
    {5, "data/objects.cvk", MountKind::Archive, false, MountedBy::BaseArchives},
    {6, "objects_tex.cvk", MountKind::Archive, true, MountedBy::BaseArchives},
    {7, "data/other.cvk", MountKind::Archive, false, MountedBy::BaseArchives},
    {8, "other_tex.cvk", MountKind::Archive, true, MountedBy::BaseArchives},
    {9, "data/strings/", MountKind::Folder, false, MountedBy::BaseArchives},
    {10, "data/Track/", MountKind::Folder, false, MountedBy::BaseArchives},
    {11, "data/swf.cvk", MountKind::Archive, false, MountedBy::LoadArchives},
    {12, "swf_tex.cvk", MountKind::Archive, true, MountedBy::LoadArchives},
    {13, "image_tex.cvk", MountKind::Archive, true, MountedBy::LoadArchives},
    {14, "data/cars.cvk", MountKind::Archive, false, MountedBy::LoadArchives},
    {15, "data/levels.cvk", MountKind::Archive, false, MountedBy::LoadArchives},
    {16, "data/car_meshes.cvk", MountKind::Archive, false, MountedBy::CarArchives},
    {17, "car_tex.cvk", MountKind::Archive, true, MountedBy::CarArchives},
    {18, "car_shadow_tex.cvk", MountKind::Archive, true, MountedBy::CarArchives},
    {19, "car_interior_tex.cvk", MountKind::Archive, true, MountedBy::CarArchives},
    {20, "common_textures_tex.cvk", MountKind::Archive, true, MountedBy::CarArchives},
}};

// This list and the next are alternatives: m_packFlag picks one of them, for mounting and for
// unmounting alike.
constexpr std::array<const char*, 3> kPackedArchives = {"data/ombrel.cvk", "data/materials.cvk", "data/swfplayer.cvk"};
constexpr std::array<const char*, 3> kUnpackedFolders = {"data/Ombrel", "data/Materials", "data/SwfPlayer"};
/// The order in which teardown removes the table's rows.
constexpr std::array<int, 16> kUnmountOrder = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 15};

// Searches by order number. An unknown number falls back to the first row instead of failing, so
// each number in kUnmountOrder needs its row in the table; at present both hold 5 to 20.
const MountEntry& FindMount(int order)
{
    for (const MountEntry& entry : kMounts)
        if (entry.order == order)
            return entry;
    return kMounts.front();
}

std::string ApplicationBasePath()
{
    return g_application ? g_application->GetBasePath() : std::string(".");
}

/// The name the file system knows the entry by. Texture paths fit a buffer of 64 characters.
std::string MountName(const MountEntry& entry)
{
    // With the folder "tex_abc", row 6 becomes "tex_abc/objects_tex.cvk". The longest row then
    // takes 7 + 1 + 23 = 31 characters, so the cut at 63 leaves the present names whole.
    if (entry.inTextureFolder)
        return (g_textureFormatFolder + "/" + entry.name).substr(0, 63);
    // No separator is put in between, so the base path has to end in a slash, as the one set by
    // MountBaseArchives does.
    if (entry.kind == MountKind::Folder)
        return ApplicationBasePath() + entry.name;
    return entry.name;
}

/// Missing entries contribute no files; the look-ups fall through to the others.
void Mount(ombrel::io::IFileSystem& fileSystem, const MountEntry& entry)
{
    const std::string name = MountName(entry);
    bool mounted = false;
    // Archives can only be mounted by the custom file system. With another class the cast gives
    // null, and the archive is treated like one that is not there.
    if (entry.kind == MountKind::Folder)
        mounted = fileSystem.addUnzipArchive(name, true, true);
    else if (auto* custom = dynamic_cast<CCustomFileSystem*>(&fileSystem))
        mounted = custom->addArchive(name, true, true);
    // The failure is only logged, not returned, so a stage carries on with its remaining rows.
    if (!mounted)
        LogDebug("archives: %s is not there; skipped", name.c_str());
}

void MountStage(ombrel::io::IFileSystem& fileSystem, MountedBy stage)
{
    // Goes through the table from top to bottom, so moving a row changes the mounting order within
    // its stage.
    for (const MountEntry& entry : kMounts)
        if (entry.stage == stage)
            Mount(fileSystem, entry);
}

/// Whole megabytes or megahertz from the platform's figures; 0 when it does not know.
int32_t WholeFigure(float value)
{
    // The cast drops the fraction, so 1023.9 gives 1023. Zero, negative figures and NaN all fail
    // the comparison and give 0.
    return value > 0.0f ? static_cast<int32_t>(value) : 0;
}

}  // namespace

// Returns the first missing name, relative to dataRoot, or an empty string when everything is
// there. It looks at the disk through std::filesystem, so it works before anything is mounted.
std::string FindMissingGameData(const std::string& dataRoot)
{
    // The texture archives lie in a folder that the data's configuration names, and the tracks' own come and go with
    // the races; the rest is the same in every build of the data.
    std::vector<std::string> required = {"data/strings", "data/soundpack.cvk", "data/soundpack.xml"};
    // The packed archives are required whatever m_packFlag says, since the data configuration is
    // not read here.
    for (const char* archive : kPackedArchives)
        required.emplace_back(archive);
    // Six of the sixteen rows pass this test. With the three fixed names and the three packed
    // archives that makes twelve checks.
    for (const MountEntry& entry : kMounts)
        if (entry.kind == MountKind::Archive && !entry.inTextureFolder)
            required.emplace_back(entry.name);

    for (const std::string& name : required)
    {
        // This overload reports an error through the code instead of throwing. It returns false
        // then, so a path that cannot be examined counts as missing.
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::path(dataRoot) / name, ignored))
            return name;
    }
    return {};
}

// Gathers what is known about the device and where the options lie, then builds a new GameOptions
// from both records. The scene manager re-reads its options only after the new profile has been
// initialised.
void Game::InitDeviceProfile()
{
    // These values stay in use when there is no application to ask for the window's size.
    int width = g_screenWidth;
    int height = g_screenHeight;
    dravo::App* application = dravo::App::GetInstance();
    if (application)
        application->GetWindowSize(0, width, height);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->loadEventDefinitions();

    // Without a driver or an application the fields that depend on them keep the record's own
    // defaults.
    GO::DeviceRecord device;
    device.clientId = GetClientId();
    device.deviceName = GameApp::GetDeviceModelName(g_deviceModel);
    if (ombrel::video::IVideoDriver* driver = GetVideoDriver())
        device.gpuName = driver->getRendererText();
    if (application)
    {
        const dravo::ImplAppBase& platform = application->GetImpl();
        device.manufacturer = platform.GetPlatformString();
        device.cpuCores = platform.GetCoreCount();
        device.cpuFrequencyMHz = WholeFigure(platform.GetCpuFrequency());
        device.memoryTotalMiB = WholeFigure(platform.GetTotalMemory());
    }
    device.width = width;
    device.height = height;

    GO::PathRecord paths;
    paths.profileFolder = dravo::Fs::JoinPath(dravo::Fs::GetInstance().GetResourceRoot(), "data/options");
    paths.saveFolder = dravo::Fs::JoinPath(dravo::Fs::GetInstance().GetDocumentsRoot(), "options");
    // The callback captures nothing and finds the file system through g_game at each call. A file
    // that cannot be read comes back as an empty string, just like an empty one.
    paths.readResource = [](const std::string& path) {
        std::string text;
        LoadOptionsFile(text, path.c_str());
        return text;
    };

    // Destroys the old profile before the new one is constructed. The assignment alone would build
    // the new one first, and both would exist for a moment.
    g_deviceProfile.reset();
    g_deviceProfile = std::make_unique<GameOptions>();
    g_deviceProfile->init(std::move(paths), device);

    if (GameSceneManager* scenes = GetSceneManager())
        scenes->ReadDeviceOptions();

    LogInfo("Detected: Renderer info: %s, cpu cores: %d, freq: %d, memory: %d, dim: %dx%d", device.gpuName.c_str(),
            device.cpuCores, device.cpuFrequencyMHz, device.memoryTotalMiB, width, height);
}

// Leaves the text empty if there is no game, file system, file or content. The text is cleared
// first, so a failed read never leaves the caller with what was in it before.
void Game::LoadOptionsFile(std::string& text, const char* fileName)
{
    text.clear();
    ombrel::io::IFileSystem* fileSystem = g_game ? g_game->GetFileSystem() : nullptr;
    if (!fileSystem)
        return;
    boost::intrusive_ptr<ombrel::io::IReadFile> file = fileSystem->openFile(fileName);
    if (!file)
        return;
    const int32_t size = file->getSize();
    LogDebug("GameOptions  >>>  fileSize = %i ", size);
    if (size <= 0)
        return;
    text.resize(static_cast<size_t>(size));
    // Shrinks the text to the bytes actually read. A negative result counts as 0, because the
    // conversion to size_t would turn it into a huge length.
    text.resize(static_cast<size_t>(std::max(0, file->read(text.data(), static_cast<uint32_t>(size)))));
}

// Reads the file as a run of words and acts on two keys. Without the file, or without a key, the
// matching setting keeps its current value.
void Game::ReadDataConfig()
{
    constexpr const char* kDataConfig = "data/DataConfig.txt";
    ombrel::io::IFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem || !fileSystem->fileExists(kDataConfig))
        return;
    boost::intrusive_ptr<ombrel::io::IReadFile> file = fileSystem->openFile(kDataConfig);
    if (!file)
        return;

    std::string text(static_cast<size_t>(std::max(0, file->getSize())), '\0');
    text.resize(static_cast<size_t>(std::max(0, file->read(text.data(), static_cast<uint32_t>(text.size())))));
    // Once the separators are spaces, a plain word reader can do the parsing: "PACK_SHADERS=yes"
    // becomes two words. Line ends vanish as well, so a key needs its value after it, or it takes
    // the first word of the next line.
    for (char& c : text)
        if (c == '=' || c == '\n' || c == '\r' || c == '\t')
            c = ' ';

    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token)
    {
        std::string value;
        // The value is read inside the condition, so a key that is the last word of the text
        // changes nothing.
        if (token == "TEXTURE_FORMAT" && tokens >> value)
        {
            // Only the first three characters count, so a value of "abcd" gives "tex_abc".
            g_textureFormatFolder = "tex_" + value.substr(0, 3);
        }
        else if (token == "PACK_SHADERS" && tokens >> value)
        {
            // The match is exact: "Yes" or "1" turns the flag off.
            m_packFlag = value == "yes";
        }
    }
}

// Returns 1 on both paths, even without a file system, so the result says nothing about what was
// mounted.
int Game::MountBaseArchives()
{
    ombrel::io::IFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem)
        return 1;

    // The slash at the end is needed because MountName appends folder names directly to this path.
    std::string basePath = dravo::Fs::GetInstance().GetResourceRoot() + "/";
    if (g_application)
        g_application->SetBasePath(basePath);
    // The base path has to be mounted and made the working directory before ReadDataConfig runs,
    // as that opens its file by a relative name.
    fileSystem->addUnzipArchive(basePath, true, true);
    fileSystem->setWorkingDirectory(basePath);

    ReadDataConfig();

    if (m_packFlag)
    {
        // These archives have no row in the table, so one is made on the spot. Its order of 0 and
        // its stage go unread: Mount and MountName look only at the name, the kind and the texture
        // flag.
        for (const char* archive : kPackedArchives)
            Mount(*fileSystem, {0, archive, MountKind::Archive, false, MountedBy::BaseArchives});
    }
    else
    {
        // The folders go in under their relative names, without the base path that MountName gives
        // the table's folders. UnmountArchives removes them by the same relative names.
        for (const char* folder : kUnpackedFolders)
            if (!fileSystem->addUnzipArchive(folder, true, true))
                LogDebug("archives: %s is not there; skipped", folder);
    }
    MountStage(*fileSystem, MountedBy::BaseArchives);
    return 1;
}

// Mounts the second stage, loads the game data from it and ends in the Init state. The profile is
// touched only if the game data loaded; the texts need just the file system, and the menu player
// is started in either case.
void Game::LoadArchives()
{
    m_frameRateLimit = GameOptions::GetIntValue("fps_limit", 30);
    BuildShaderDefines();

    ombrel::io::IFileSystem* fileSystem = GetFileSystem();
    if (fileSystem)
        MountStage(*fileSystem, MountedBy::LoadArchives);

    // Stays false without a file system too, so that case also shows the message and leaves the
    // save alone.
    bool dataLoaded = false;
    if (fileSystem)
    {
        GameObjectManager::GetInstance().Load(*fileSystem);
        dataLoaded = GetGameDataManager().Create(*fileSystem, GetBasePath(), g_deviceModel);
        // Runs whether or not Create succeeded.
        GetCarManager().Finalize();
    }

    // Synchronising a profile against missing game data would drop its cars and events, and the save that follows
    // would make that permanent. Without game data the save is left as it is.
    m_gameDataLoaded = dataLoaded;
    if (dataLoaded)
    {
        ProfileSaveManager& saves = GetProfileSaveManager();
        // SaveCurrentProfile below writes the current profile, so the slot has to be selected
        // before it.
        saves.SelectSlot(ProfileSaveManager::kDeviceSlot);
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            tracking->trackSessionStart();
        saves.SaveCurrentProfile(false);
    }
    else
    {
        LogError("game: the game data could not be read; the save is left untouched");
        Platform::ShowMessage("Speedhall 2", "The game data could not be read. Your progress has not been changed.");
    }

    if (fileSystem)
    {
        StringManager& strings = StringManager::GetInstance();
        // Read only now, because selecting the slot above can change which profile is current.
        const Language language = GetCurrentProfile().GetLanguage();
        // English is the fallback for the other languages only. If English itself fails, it is not
        // tried a second time.
        if (!strings.SetLanguageAndLoadAll(language) && language != Language::English)
        {
            LogWarning("game: no texts for %s; English is shown", std::string(GetLanguageInfo(language).code).c_str());
            strings.SetLanguageAndLoadAll(Language::English);
        }
    }

    GetMenuManager().StartPlayer();

    // ChangeState replaces this value with the current state's id, unless Init is already the
    // current state.
    m_previousStateId = 1;
    ChangeState(eMenus::Init, 1);
}

// Mounts the last stage and sets up what draws from it. The steps after the mounting test for what
// they need, so a missing driver or device skips those steps and not the rest.
void Game::LoadCarArchives()
{
    SortMenuScenes(GetMenuSceneList());
    ScriptManager::GetInstance().Init();

    ombrel::io::IFileSystem* fileSystem = GetFileSystem();
    if (fileSystem)
        MountStage(*fileSystem, MountedBy::CarArchives);

    // The null test keeps a second run from replacing, and so leaking, the existing object.
    if (ombrel::video::IVideoDriver* driver = GetVideoDriver(); driver && !m_postEffects)
        m_postEffects = new PostEffects(*driver);

    if (m_device && m_device->getSceneManager() && fileSystem)
    {
        CEffectsManager& effects = GetEffectsManager();
        // Looks g_game up at the time of the call and does nothing while it is null.
        effects.reloadArchives = [] {
            if (g_game)
                g_game->ResetWorkingDirectory();
        };
        ResetWorkingDirectory();
        // Zero is the success value here.
        if (effects.Load(CEffectsManager::kLibraryPath) != 0)
            LogWarning("game: the particle effects could not be read from %s", CEffectsManager::kLibraryPath);
    }

    g_gameClock = 0;
    if (ombrel::video::IVideoDriver* driver = GetVideoDriver())
        driver->setOption(ombrel::video::EDO_CREATE_MIPMAPS, true);
}

// Removes the packed archives or loose folders first and then the table's rows. Row 15 comes last,
// after the car archives. The mount of the base path is not among them.
void Game::UnmountArchives()
{
    ombrel::io::IFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem)
        return;
    if (m_packFlag)
        for (const char* archive : kPackedArchives)
            fileSystem->removeArchive(archive);
    else
        for (const char* folder : kUnpackedFolders)
            fileSystem->removeArchive(folder);
    for (int order : kUnmountOrder)
        fileSystem->removeArchive(MountName(FindMount(order)));
}

void Game::ResetWorkingDirectory()
{
    if (ombrel::io::IFileSystem* fileSystem = GetFileSystem())
        fileSystem->setWorkingDirectory(GetBasePath());
}

// Collects preprocessor lines for the shader manager to put in front of the shader code. With fog
// on and the other options off, on a device with the newer shadow format, the text is OS_IPHONE
// followed by FOG. It is kept in m_shaderDefines even when there is no driver to pass it to.
void Game::BuildShaderDefines()
{
    std::string defines = "#define OS_IPHONE\n";
    if (GameOptions::GetBoolValue("use_fog", true))
    {
        defines += "#define FOG\n";
        // Asked only inside the fog branch, so VOLUMETRIC_FOG never appears without FOG.
        if (GameOptions::GetBoolValue("use_volumetric_fog", false))
            defines += "#define VOLUMETRIC_FOG\n";
    }
    if (GameOptions::GetBoolValue("use_low_end_shaders", false))
        defines += "#define LOWEND_DEVICE\n";
    if (HasOldShadowFormat(g_deviceModel))
        defines += "#define USE_OLD_SHADOW_FORMAT\n";
    m_shaderDefines = defines;

    if (ombrel::video::IVideoDriver* driver = GetVideoDriver())
        if (ombrel::video::IShaderManager* shaders = driver->getShaderManager())
            shaders->setCodePrefix(m_shaderDefines);
}

// Only level 4 counts as high, so 3 gives false. The menu is tested first and wins when both flags
// are set; with neither set the answer is false.
bool Game::UseHighCarLod(bool inMenu, bool inRace)
{
    if (inMenu)
        return GameOptions::GetIntValue("menu_car_lod", 4) == 4;
    if (inRace)
        return GameOptions::GetIntValue("gameplay_car_lod", 4) == 4;
    return false;
}

const std::string& Game::GetBasePath()
{
    // Static because the function returns a reference: a temporary string would be gone before the
    // caller could use it.
    static const std::string dot = ".";
    return g_application ? g_application->GetBasePath() : dot;
}
