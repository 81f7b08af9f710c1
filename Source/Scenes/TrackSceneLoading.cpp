/*
 * Loads a track and its race in small numbered steps, one piece of work for each call of Setup, so
 * that the caller regains control in between. Setup dispatches on the caller's step counter, moves
 * it on when a step is done and returns true once the last step has run. Archives are mounted
 * first, then come the model, the extra file with its grid nodes, navigation and collision, the
 * visual extras, the racers, and at last whatever needs a racer or the camera. File names derive
 * from TrackKey, and progress within the long steps is kept in members such as nextDependency and
 * spawnIndex, so the order of the steps matters.
 */
#include "Scenes/TrackScene.h"

#include "App/Core/GameRandom.h"
#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "Data/DataFile.h"
#include "Data/GameDataManager.h"
#include "Data/SfxSplineManager.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Online/CChallengeManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/PreviewCameraZones.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Sky/SkySceneNode.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Trails/OptimalLineTrailSceneNode.h"
#include "Render/Trails/Trail.h"
#include "Render/Trails/TrailGroup.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/StateTables.h"
#include "ombrel/IDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/io/archive/CZipReader.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace ombrel;

namespace
{

/// Percent reached at the end of each loading step 0 to 34.
constexpr std::array<int, 35> kLoadingProgress = {1,  2,  25, 27, 28, 29, 30, 31, 32, 37, 39, 40,
                                                  43, 52, 60, 61, 62, 63, 64, 65, 95, 96, 96, 96,
                                                  96, 97, 97, 97, 97, 98, 98, 98, 98, 99, 100};
// Textures loaded in one call of step 2, which keeps a single call short however long the list is.
constexpr int kTextureStepLoads = 5;
// A longer line is cut here, and each piece is then judged as a line of its own.
constexpr size_t kLongestDependencyLine = 511;
constexpr int kSkyNodeId = 9994;
/// The post effect that a race shows when the device asks for colour grading.
constexpr int kColourGradingEffect = 7;
constexpr int kSkidMarkSections = 128;
/// Tracks whose template has no lens effects.
constexpr std::array<int, 3> kTracksWithoutLens = {4, 5, 14};

/// A race entered from the tutorial ends the tutorial interaction that led to it: the second race's, else the
/// first's. The interaction's marker in the profile says that it is under way.
struct RaceEntryInteraction
{
    // Index into the profile's TutInter array.
    size_t marker;
    int32_t progressId;
};
constexpr RaceEntryInteraction kRaceEntryInteractions[] = {{9, 120256}, {4, 120249}};
constexpr int32_t kTutorialActionEnd = 52245;

/// Reports the end of the race-entry interaction that is under way, if any, and saves the profile.
void EndRaceEntryInteraction(CTrackingManager& tracking)
{
    PlayerProfile& profile = ProfileSaveManager::GetInstance().GetProfile(-1);
    // The table's order is the priority: the first marker found set is reported and ends the
    // search, so one call reports at most one interaction.
    for (const RaceEntryInteraction& interaction : kRaceEntryInteractions)
    {
        if (!profile.online.TutInter[interaction.marker])
            continue;
        Json::Value event(Json::objectValue);
        event["tutorial_action"] = kTutorialActionEnd;
        event["tutorial_progress"] = interaction.progressId;
        tracking.addEvent(TrackingTutorialProgress, event);
        // Cleared before the save, so that the saved profile does not have the same interaction
        // reported again after the next loading.
        profile.online.TutInter[interaction.marker] = false;
        ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
        return;
    }
}

}  // namespace

// Files

std::string TrackScene::TrackKey()
{
    const TrackList& tracks = GetTrackList();
    return tracks.empty() ? std::string() : ::GetTrackKey(tracks, GetTrackIdAt(tracks, g_sceneTemplateIndex));
}

// Null while the track list is empty, so callers test the result before reading settings from it.
const CTemplateTrack* TrackScene::TrackTemplate()
{
    const TrackList& tracks = GetTrackList();
    return tracks.empty() ? nullptr : &FindTrack(tracks, GetTrackIdAt(tracks, g_sceneTemplateIndex));
}

// Null without a video driver as well as when the file yields no scene; the callers treat both as
// a failed load.
scene::SceneNodePtr TrackScene::BuildScene(const std::string& fileName)
{
    video::IVideoDriver* driver = Driver();
    if (!driver)
        return nullptr;
    return collada::CColladaDatabase::constructScene(*driver, fileName, 0, &g_customColladaFactory);
}

// Steps

bool TrackScene::Setup(int* step)
{
    // A recorded load error makes every later call do nothing, so a failed load stays at its step.
    // The caller cannot tell failure from unfinished work by the return value, which is false for
    // both.
    if (!m_loadError.empty() || *step < 0 || *step > kLastLoadingStep)
        return false;

    // A case that breaks moves on to the next step below. A case that returns false without
    // touching the counter is run again by the next call, which is how long work is spread out.
    switch (*step)
    {
    case 0: PrepareRaceBookkeeping(); break;
    case 1: MountTrackArchives(); break;
    case 2:
        if (!LoadTrackModel())
            return false;
        break;
    case 3:
        if (!LoadExtraFile())
            return false;
        break;
    case 4:
        // Low-end devices skip the dynamic objects, and with them the clearing of the scene file
        // cache.
        if (lowEndShaders)
        {
            *step = 5;
            return false;
        }
        PrepareDynamicObjects();
        if (auto* files = dynamic_cast<CCustomFileSystem*>(Files()))
            files->ClearSceneFileCache();
        break;
    case 5:
        if (m_sceneRoot && Scenes())
            Scenes()->GetGridLayer().addChild(m_sceneRoot);
        break;
    case 6: LoadSoundSplines(); break;
    case 7:
        if (!LoadNavigationLines(TrackKey(), reversed))
            return false;
        break;
    case 8:
        if (!LoadCollision(TrackKey()))
            return false;
        break;
    case 9:
        // Called again at the same step until it reports that it has finished; step 10 works in
        // the same way.
        if (!g_trackCollision->BuildSelectors())
            return false;
        break;
    case 10:
        if (!NavLineManager::GetInstance().BuildLinesStep())
            return false;
        break;
    case 11:
        m_deviceType = GameApp::GetDeviceType();
        SortModelParts();
        break;
    case 12: CompileBatch(BatchGroup::Road); break;
    case 13: CompileBatch(BatchGroup::Main); break;
    case 14: CompileBatch(BatchGroup::LowDetail); break;
    case 15: CreateSky(); break;
    case 16:
        CreateLensEffects();
        *step = 17;
        return false;
    case 17: CreateTrails(); break;
    case 18: ReadLightingSettings(); break;
    case 19:
        // Opponents of one model share out its paints afresh in every race.
        CarManager::GetInstance().ResetColorPools();
        spawnIndex = 0;
        sessionSlot = 255;
        // The player is counted as well: 5 opponents give 6 cars to spawn, as far as kMaxRacers
        // allows. The spawn index and count must be set before step 20 and also feed the progress
        // shown there.
        spawnCount = std::min(RacerCountForLoading() + 1, kMaxRacers);
        break;
    case 20:
        // False means that racers are still to come, so the step repeats. The reflection
        // background is set after every call, finished or not.
        if (!SpawnRacersStep())
        {
            SetReflectionBackgroundForTrack();
            return false;
        }
        SetReflectionBackgroundForTrack();
        ++*step;
        return false;
    case 21: SetGlobalMaterialParameters(); break;
    case 22:
        InitCarSoundStates();
        PreloadRaceSounds();
        break;
    case 23: *step = 24; return false;
    case 24: SetUpEnvironmentAndCamera(); break;
    case 25: ChoosePostEffect(); break;
    case 26: AttachPreviewCameras(); break;
    case 27:
        // The sense is the reverse of the steps above: true means that there is more to load, so
        // the step repeats until the call returns false.
        if (LoadGameObjects(objectFileName))
            return false;
        ++*step;
        // The agent is registered once the objects are in, and it needs the local racer from step
        // 20.
        RegisterTriggerAgent();
        return false;
    case 28:
        LoadSoundTriggers();
        CountAchievementTargets();
        LoadSpeedZones();
        break;
    case 29: PrepareNavLineSpeeds(); break;
    case 30:
        // Hiding the node once is enough, because Update changes its visibility only while
        // lensFlareEnabled is set, and that flag is false for such a track.
        if (const CTemplateTrack* track = TrackTemplate(); track && track->m_hasLensFlare == 0 && m_lensEffectsNode)
            m_lensEffectsNode->setVisible(false);
        break;
    case 31:
        if (Scenes())
            Scenes()->CreateCullingGrids();
        break;
    // Steps 32 to 34 load nothing; each takes one call and lets the progress climb from 98 to 100.
    case 32: break;
    case 33: break;
    case 34: break;
    case 35: return CompleteLoading();
    }
    ++*step;
    return false;
}

int TrackScene::GetLoadingProgress(int step) const
{
    // Steps outside the table are clamped: below 0 gives 0, and step 35, which has no entry, gives
    // 100.
    if (step < 0)
        return 0;
    if (step >= static_cast<int>(kLoadingProgress.size()))
        return kLoadingProgress.back();
    // Spawning moves the bar from 65 to 95 by the share of racers done: 3 of 6 gives 80. The test
    // on spawnCount avoids a division by zero.
    if (step == 20 && spawnCount > 0)
        return static_cast<int>(kLoadingProgress[19] + static_cast<float>(spawnIndex) / static_cast<float>(spawnCount) *
                                                           (kLoadingProgress[20] - kLoadingProgress[19]));
    // Texture loading moves the bar from 2 to 25 in the same way: 10 of 20 textures give 13.5, cut
    // to 13.
    if (step == 2 && !textureDependencies.empty())
        return static_cast<int>(kLoadingProgress[1] + static_cast<float>(nextDependency) /
                                                          static_cast<float>(textureDependencies.size()) *
                                                          (kLoadingProgress[2] - kLoadingProgress[1]));
    return kLoadingProgress[step];
}

// Step 0 closes the books on the previous race before opening new ones, and settles the weather
// before any texture is loaded.
void TrackScene::PrepareRaceBookkeeping()
{
    SceneServices::Get().SetLoadStartTime(timer::getRealTime());
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        // The stored summary is sent before unfinished ones are cleared and a new one begins, so
        // that the old race's report is not mixed with the new one.
        tracking->sendStoredRaceSummary();
        tracking->clearUnfinishedSummaries();
        tracking->beginRaceSummary(0, 1, TrackingRaceSummaryReason);
        ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    }
    RenderTargetSet::GetInstance().ReleaseCarMirrorTarget();
    g_isChallengeRace = CChallengeManager::GetInstance().isChallengeRaceActive();
    OpenOptionScreensOver(kPauseStateConfig);
    // The track's textures, and the cars', load in its weather.
    const CTemplateTrack* track = TrackTemplate();
    SceneEnvironment::GetInstance().SetWeather(
        track && track->m_precipitation.IsRain() ? SceneEnvironment::Weather::Rain : SceneEnvironment::Weather::Dry);
}

// Mounts the track's two archives and derives the names that later steps need. It has to run
// before anything opens a file by its track key.
void TrackScene::MountTrackArchives()
{
    const std::string key = TrackKey();
    trackArchivePath = "data/Track/" + key + ".cvk";
    textureArchivePath = SceneServices::Get().GetTextureFolder() + "/" + key + "_tex.cvk";
    if (auto* files = dynamic_cast<CCustomFileSystem*>(Files()))
    {
        // A failed mount is logged and loading carries on; it stops at a later step if a file that
        // the race requires cannot be built.
        if (!files->addArchive(trackArchivePath, true, true))
            LogError("track scene: %s could not be mounted", trackArchivePath.c_str());
        if (!files->addArchive(textureArchivePath, true, true))
            LogError("track scene: %s could not be mounted", textureArchivePath.c_str());
    }
    LoadTextureDependencyList();
    objectFileName = key + ".lvc";
}

// Fills textureDependencies from the text list packed inside the zipped scene file. Leaving early
// is no error: the list stays empty, and LoadTrackModel goes straight on to building the model.
void TrackScene::LoadTextureDependencyList()
{
    textureDependencies.clear();
    preloadedTextures.clear();
    nextDependency = 0;
    io::IFileSystem* files = Files();
    if (!files)
        return;
    const boost::intrusive_ptr<io::IReadFile> model = files->openFile(TrackKey() + ".bdae");
    // Scene files also come unzipped; they then list nothing.
    if (!model || !io::CZipReader::isZipFile(*model))
        return;
    // The zip test was given this same stream, so the read position is put back to the start
    // before the archive reader takes over.
    model->seek(0);
    io::CZipReader archive(model, true, true);
    const boost::intrusive_ptr<io::IReadFile> list = archive.openFile("dependancies.txt");
    if (!list)
        return;
    std::string text(static_cast<size_t>(list->getSize()), '\0');
    // Trims the buffer to what was really read; a negative result from a failed read becomes an
    // empty text instead of a huge size.
    text.resize(static_cast<size_t>(std::max<int64_t>(0, list->read(text.data(), text.size()))));

    std::string line;
    const auto endLine = [&] {
        // Lines that name no .tga are dropped, which also disposes of empty ones.
        if (line.find(".tga") != std::string::npos)
            textureDependencies.push_back(line);
        line.clear();
    };
    for (const char c : text)
    {
        // Carriage returns are skipped, so a list with Windows line ends gives the same names:
        // "a.tga\r\nb.tga" yields a.tga and b.tga.
        if (c == '\n')
            endLine();
        else if (c != '\r')
        {
            line.push_back(c);
            if (line.size() >= kLongestDependencyLine)
                endLine();
        }
    }
    // The last line may lack a line end and would be lost without this call.
    endLine();
}

// Keeps a hold on the texture in preloadedTextures until the model that uses it has been built. A
// name that cannot be resolved is passed over.
void TrackScene::LoadDependencyTexture(int index)
{
    video::IVideoDriver* driver = Driver();
    if (!driver || index < 0 || index >= static_cast<int>(textureDependencies.size()))
        return;
    if (video::TexturePtr texture = g_customColladaFactory.ResolveTextureName(*driver, textureDependencies[index]))
        preloadedTextures.push_back(std::move(texture));
}

// Loads the listed textures five at a time over several calls, then builds the model in the call
// that runs out of textures. With 12 textures, two calls load 5 each, and the third loads 2 and
// builds the model.
bool TrackScene::LoadTrackModel()
{
    const int count = static_cast<int>(textureDependencies.size());
    for (int i = 0; nextDependency + i < count; ++i)
    {
        LoadDependencyTexture(nextDependency + i);
        if (i == kTextureStepLoads - 1)
        {
            // Moved on by whole batches only, since the next call starts from here. False keeps
            // Setup at this step.
            nextDependency += kTextureStepLoads;
            return false;
        }
    }

    const std::string fileName = TrackKey() + ".bdae";
    m_sceneRoot = BuildScene(fileName);
    if (!m_sceneRoot)
    {
        FailLoading(fileName, "the track model is missing or damaged");
        return false;
    }
    RemoveLightNodes(m_sceneRoot.get());
    // The model has been built by now, so the loader gives back its own holds on the textures.
    if (video::IVideoDriver* driver = Driver())
        for (video::TexturePtr& texture : preloadedTextures)
            driver->getTextureManager()->releaseTexture(texture);
    preloadedTextures.clear();
    return true;
}

// Builds the file that holds the grid nodes. A track without it cannot be raced, so its absence
// ends the loading.
bool TrackScene::LoadExtraFile()
{
    const std::string fileName = TrackKey() + "Extra.bdae";
    extraRoot = BuildScene(fileName);
    if (!extraRoot)
    {
        FailLoading(fileName, "the extra file is missing or damaged");
        return false;
    }
    RemoveLightNodes(extraRoot.get());
    // The file is never attached to the scene, so its placements are brought up to date here, once.
    extraRoot->updateWorldTransform(true);
    // The nodes of the other driving direction go first, then the mark is cut from the names of
    // those that stay. Afterwards a lookup by plain name finds the node for the chosen direction.
    RemoveNodesByName(extraRoot.get(), reversed ? "_ModeNormal" : "_ModeReverse");
    RemoveTextFromNodeNames(extraRoot.get(), reversed ? "_ModeReverse" : "_ModeNormal");

    SetRaceTimes();
    // Needs the cleaned names and the updated world placements from above.
    FindGridDummies();
    m_animationsBound = false;
    return true;
}

// Turns the event's times from seconds into milliseconds and stores them with the grid override:
// 92.5 seconds become 92500. Without a race setup the stored times are left as they are.
void TrackScene::SetRaceTimes()
{
    SceneServices& services = SceneServices::Get();
    const SceneRaceSetup setup = services.GetRaceSetup();
    if (!setup.isSet)
        return;
    const GameDataManager& data = GameDataManager::GetInstance();
    SceneRaceTimes times;
    // A negative id means that the race belongs to no event, so it has no target times.
    if (setup.eventId < 0)
    {
        // The tutorial's race may fix the player's place on the grid.
        const bool tutorial = !GetCurrentProfile().settings.TutPwnd;
        times.gridOverride = tutorial ? data.GetRaceTutorial().m_startPosition : 0;
        services.SetRaceTimes(times);
        return;
    }
    const int eventId = setup.eventId;
    times.raceTimeMs = static_cast<int>(data.GetRaceEventTimeToComplete(eventId) * 1000.0f);
    // The race time serves as the first target too; the second and third have their own values.
    times.targetTimesMs = {times.raceTimeMs, static_cast<int>(data.GetRaceEventSecondTime(eventId) * 1000.0f),
                           static_cast<int>(data.GetRaceEventThirdTime(eventId) * 1000.0f)};
    times.gridOverride = data.GetRaceEventSetting(eventId);
    services.SetRaceTimes(times);
}

void TrackScene::FindGridDummies()
{
    gridDummies.clear();
    // One node beyond the racers, so that every racer's slot has one.
    const int nodes = RacerCountForLoading() + 1;
    for (const int number : GridNodeNumbers(nodes, RaceServices::Get().GetRaceType(), reversed, GameRandomState))
    {
        const scene::SceneNodePtr node = extraRoot->findChildByName(GridNodeName(number));
        if (!node)
            LogWarning("track scene: %sExtra.bdae has no node %s", TrackKey().c_str(), GridNodeName(number).c_str());
        // A missing node still takes its place as a null entry, so that later slots keep their
        // index. Users of gridDummies must allow for null.
        gridDummies.push_back(node.get());
    }
}

// Counts the cars beside the player, which is why callers add one. A count in the race setup wins,
// 0 included; a negative one falls back to the track's default. Both are capped one below
// kMaxRacers to leave room for the player.
int TrackScene::RacerCountForLoading() const
{
    const int opponents = SceneServices::Get().GetRaceSetup().opponentCount;
    if (opponents >= 0)
        return std::min(opponents, kMaxRacers - 1);
    const CTemplateTrack* track = TrackTemplate();
    return track ? std::clamp(track->m_defaultOpponents, 0, kMaxRacers - 1) : 0;
}

void TrackScene::LoadSoundSplines()
{
    io::IFileSystem* files = Files();
    const std::string fileName = TrackKey() + "Sfx.SSPL";
    // A track need not have sound splines: look before opening, which would report the absence as an error.
    const boost::intrusive_ptr<io::IReadFile> file =
        files && files->fileExists(fileName) ? files->openFile(fileName) : nullptr;
    if (!file)
    {
        // Without a file the manager is emptied, or the splines of the track loaded before would
        // go on sounding.
        SfxSplineManager::GetInstance().Clear();
        return;
    }
    SkipVersionHeader(*file);
    SfxSplineManager::GetInstance().Load(*file);
}

void TrackScene::CreateSky()
{
    GameSceneManager* scenes = Scenes();
    if (!scenes)
        return;
    auto* sky = new SkySceneNode(TrackKey() + "_skybox.bdae");
    skyNode = sky;
    SetSubtreeID(kSkyNodeId, sky);
    scenes->GetReflectedLayer().addChild(skyNode);
    SceneEnvironment::GetInstance().SetSkyNode(sky);
}

// Leaves m_lensEffectsNode alone on low-end devices and on the listed tracks, so its users test it
// for null.
void TrackScene::CreateLensEffects()
{
    if (!Scenes() || !Driver() || lowEndShaders ||
        std::find(kTracksWithoutLens.begin(), kTracksWithoutLens.end(), g_sceneTemplateIndex) !=
            kTracksWithoutLens.end())
        return;
    CreateLensEffectsNode(m_lensFlarePosition, true);
}

// Sets up the skid marks and the driving line. Each texture is loaded before its trail, since
// AddTrail takes it as an argument.
void TrackScene::CreateTrails()
{
    GameSceneManager* scenes = Scenes();
    if (!scenes)
        return;
    TrailGroup& trails = scenes->GetTrailGroup();
    LoadTexture(skidMarkTexture, TrailGroup::kSkidMarkTexture, true, 1, 1);
    const int sections = GameOptions::GetIntValue("car_skid_mark_trail_sections", kSkidMarkSections);
    skidMarkTrail = trails.AddTrail(sections, skidMarkTexture, 0.44f, 0.24f, 0, Trail::kBuiltIn);
    LoadTexture(optimalLineTexture, TrailGroup::kOptimalLineTexture, true, 1, 1);
    optimalLineTrail = trails.AddTrail(kDrivingLinePoints, optimalLineTexture, 1.0f, 0.32f, 0, Trail::kBuiltIn);

    auto* line = new OptimalLineTrailSceneNode();
    optimalLineNode = line;
    scenes->getRootSceneNode()->addChild(optimalLineNode);
    if (optimalLineTrail)
        optimalLineTrail->AddNode(*line);
    line->AllocateColours();
    line->setVisible(true);
}

// Copies the track's flags for use in every frame: nightTrack lets the race hooks update the car
// lights, and lensFlareEnabled lets Update switch the flare. Without a template both keep their
// former values.
void TrackScene::ReadLightingSettings()
{
    if (const CTemplateTrack* track = TrackTemplate())
    {
        nightTrack = track->m_isNight == 1;
        lensFlareEnabled = track->m_hasLensFlare != 0;
    }
    // Room for the largest field, so that sorting sounds during the race need not allocate while
    // filling the list.
    soundOrder.reserve(kMaxRacers);
}

void TrackScene::SetReflectionBackgroundForTrack()
{
    if (!lowEndShaders && Scenes())
        Scenes()->SetReflectionBackground(TrackKey() + "_paraboloidbase.tga");
}

void TrackScene::SetGlobalMaterialParameters()
{
    SetMaterialParameterVector3(nullptr, "SunPosition", m_sunPosition);
    const core::vector3df& fogVolume = SceneEnvironment::GetInstance().GetFogVolume();
    SetMaterialParameterFloat(nullptr, "FogVolumeStart", fogVolume.X);
    SetMaterialParameterFloat(nullptr, "FogVolumeMedium", fogVolume.Y);
    SetMaterialParameterFloat(nullptr, "FogVolumeEnd", fogVolume.Z);
    SetMaterialParameterFloat(nullptr, "ProjFlipFactor", -1.0f);
}

void TrackScene::SetUpEnvironmentAndCamera()
{
    SceneEnvironment::GetInstance().Load(g_sceneTemplateIndex, false);
    WeatherEffects::GetInstance().Setup(g_sceneTemplateIndex);
    // The camera is made here, after the racers have been spawned, because it is pointed at the
    // local one straight away. Step 26 relies on it.
    CreateCamera();
    m_camera->SetTargetRacer(localRacerIndex);
}

void TrackScene::AttachPreviewCameras()
{
    // The shared lookup returns a const car, while the preview cameras take one they may change.
    RaceCarBase* local = const_cast<RaceCarBase*>(GetLocalRacerBase());
    if (!local || !m_camera)
        return;
    PreviewCameraTriggers::GetInstance().Setup(local, m_camera);
    PreviewCameraManager::GetInstance().Setup(local, m_camera);
}

void TrackScene::ChoosePostEffect()
{
    PostEffects* effects = SceneServices::Get().GetPostEffects();
    if (!effects || !effects->IsEnabled())
        return;
    if (GameOptions::GetBoolValue("use_color_grading", false))
    {
        LogInfo("activate k_effectColorGrading in race");
        // Without colour grading, -1 is set explicitly rather than leaving whatever effect was
        // active before the race.
        effects->SetActiveEffect(kColourGradingEffect);
    }
    else
        effects->SetActiveEffect(-1);
}

void TrackScene::RegisterTriggerAgent()
{
    const RaceCarBase* local = GetLocalRacerBase();
    // -1 marks that there is no agent, and Update then skips the triggers.
    triggerAgentId = local ? TriggerManager::GetInstance().SetPlayerAgent(*local) : -1;
}

void TrackScene::PrepareNavLineSpeeds()
{
    NavLineManager::GetInstance().PrepareCars(logicCars);
}

// Ends the loading: switches the planar reflection on, reports to tracking if it exists and resets
// the load start time set in step 0. It always returns true, which is what ends the caller's loop
// over Setup.
bool TrackScene::CompleteLoading()
{
    if (GameSceneManager* scenes = Scenes())
        scenes->SetPlanarReflection(true);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        tracking->trackTimedAction();
        EndRaceEntryInteraction(*tracking);
    }
    SceneServices::Get().SetLoadStartTime(0);
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->SetRaceInProgress(false);
    return true;
}
